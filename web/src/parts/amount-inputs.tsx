// Boxes for the whole numbers that stand for decimals. Their value is `undefined` while they are empty.

import type { ComponentProps } from "react";
import { useMoneyFormat } from "@/domain/money";
import { type MoneyFormat, plainAmount, shownMark } from "@/domain/money-format";
import { NumberInput } from "@/ui";

type BoxProps = Omit<ComponentProps<typeof NumberInput>, "value" | "onChange" | "decimals"> & {
  value: number | undefined;
  onChange(value: number | undefined): void;
};

function ScaledInput({ value, onChange, ...props }: BoxProps & { decimals: number }) {
  const scale = 10 ** props.decimals;
  return (
    <NumberInput
      value={value === undefined ? null : value / scale}
      onChange={(typed) => onChange(typed === null ? undefined : Math.round(typed * scale))}
      {...props}
    />
  );
}

/** An amount in minor units of the venue's currency, or of that of `format`. */
export function MoneyInput({ format, ...props }: BoxProps & { format?: MoneyFormat }) {
  const venueFormat = useMoneyFormat();
  const { digits } = format ?? venueFormat;
  return (
    <ScaledInput
      decimals={digits}
      suffix={shownMark(format ?? venueFormat)}
      write={(amount) => plainAmount(Math.round(amount * 10 ** digits), digits)}
      {...props}
    />
  );
}

/** A percentage in basis points. */
export function PercentInput(props: BoxProps) {
  return <ScaledInput decimals={2} suffix="%" {...props} />;
}
