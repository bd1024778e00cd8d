import { Slider as Primitive } from "radix-ui";
import { cn } from "../cn";
import { useFieldControl } from "./field";

interface SliderProps {
  value: number;
  onChange: (value: number) => void;
  /** Called once, when the finger lifts. */
  onCommit?: (value: number) => void;
  min?: number;
  max?: number;
  step?: number;
  disabled?: boolean;
  className?: string;
  "aria-label"?: string;
}

export function Slider({ value, onChange, onCommit, className, "aria-label": label, ...range }: SliderProps) {
  return (
    <Primitive.Root
      data-slot="slider"
      value={[value]}
      onValueChange={([moved = value]) => onChange(moved)}
      onValueCommit={([moved = value]) => onCommit?.(moved)}
      className={cn(
        "relative flex h-11 w-full min-w-32 touch-none items-center data-disabled:opacity-45",
        className,
      )}
      {...range}
    >
      <Primitive.Track className="relative h-1.5 grow rounded-pill bg-fg/15">
        <Primitive.Range className="absolute h-full rounded-pill bg-primary" />
      </Primitive.Track>
      <Primitive.Thumb
        aria-label={label}
        className="block size-7 rounded-pill border-2 border-primary bg-white shadow-sm"
        {...useFieldControl({ "aria-label": label })}
      />
    </Primitive.Root>
  );
}
