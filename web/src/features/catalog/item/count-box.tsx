import type { ComponentProps } from "react";
import { asInteger } from "@/domain/json-readers";
import { NumberInput } from "@/ui";

interface CountBoxProps extends Omit<ComponentProps<typeof NumberInput>, "value" | "onChange"> {
  value: number | undefined;
  onChange(value: number | undefined): void;
}

/** A whole number above zero, or nothing. */
export function CountBox({ value, onChange, ...input }: CountBoxProps) {
  return <NumberInput value={value ?? null} onChange={(typed) => onChange(asInteger(typed, 1))} {...input} />;
}
