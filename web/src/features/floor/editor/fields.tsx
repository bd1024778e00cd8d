// Controls that the panels of a piece and of a zone share.

import { Ban } from "lucide-react";
import { useT } from "@/i18n";
import { CommittedNumberInput, cn, Field } from "@/ui";
import type { Size } from "../plan/plan";
import { clamp } from "../plan/zoom";

const COLORS = {
  red: "#b91c1c",
  orange: "#c2410c",
  amber: "#b45309",
  green: "#15803d",
  teal: "#0f766e",
  blue: "#1d4ed8",
  violet: "#6d28d9",
  pink: "#be185d",
};

export function ColorField({
  value,
  onChange,
}: {
  value?: string;
  onChange(color: string | undefined): void;
}) {
  const t = useT("tessaron.floor");
  return (
    <Field label={t("editor_color")} className="col-span-full">
      <div className="grid grid-cols-5">
        {Object.entries({ default: undefined, ...COLORS }).map(([name, color]) => (
          <button
            key={name}
            type="button"
            aria-label={t(`color_${name}`)}
            aria-pressed={color === value}
            className="grid h-11 place-items-center"
            onClick={() => onChange(color)}
          >
            <span
              className={cn(
                "grid size-8 place-items-center rounded-full border text-fg-subtle",
                color === value && "outline-2 outline-primary outline-offset-2",
              )}
              style={{ backgroundColor: color }}
            >
              {!color && <Ban />}
            </span>
          </button>
        ))}
      </div>
    </Field>
  );
}

interface SizeFieldsProps {
  size: Size;
  min: number;
  max?: number;
  onChange(size: Partial<Size>): void;
}

export function SizeFields({ size, min, max = Number.POSITIVE_INFINITY, onChange }: SizeFieldsProps) {
  const t = useT("tessaron.floor");
  return (["w", "h"] as const).map((side) => (
    <Field key={side} label={t(`editor_size_${side}`)}>
      <CommittedNumberInput
        decimals={1}
        value={size[side]}
        onCommit={(length) => length !== null && onChange({ [side]: clamp(length, min, max) })}
      />
    </Field>
  ));
}
