import { CalendarDays } from "lucide-react";
import { type ReactNode, useState } from "react";
import type { DateRange } from "@/base/dates";
import { useT } from "@/i18n";
import { cn } from "../cn";
import { Button } from "../controls/button";
import { useFieldControl } from "../controls/field";
import { PICKER_BOX } from "../controls/select";
import { useUiEnvironment } from "../environment";
import { NavItem } from "../layout/nav-item";
import { Popover } from "../overlays/popover";
import { Calendar, type DateLimits } from "./calendar";

interface BoxProps {
  placeholder?: string;
  disabled?: boolean;
  className?: string;
  "aria-label"?: string;
}

/** Makes of an act one that first shuts the calendar. */
type Closing = <Value>(act: (value: Value) => void) => (value: Value) => void;

/** The box that shows `text` and opens a calendar. */
export function CalendarBox({
  text,
  placeholder,
  className,
  children,
  ...props
}: BoxProps & { text?: string | null; children: (closing: Closing) => ReactNode }) {
  const t = useT();
  const [open, setOpen] = useState(false);
  const trigger = (
    <button
      type="button"
      data-slot="select-trigger"
      data-placeholder={text ? undefined : ""}
      className={cn(PICKER_BOX, "justify-start", className)}
      {...useFieldControl(props)}
      {...props}
    >
      <CalendarDays className="text-fg-muted" />
      <span className="truncate tabular-nums">{text || (placeholder ?? t("common.choose_date"))}</span>
    </button>
  );
  return (
    <Popover open={open} onOpenChange={setOpen} trigger={trigger} className="p-2">
      {children((act) => (value) => {
        setOpen(false);
        act(value);
      })}
    </Popover>
  );
}

interface DateFieldProps extends BoxProps, DateLimits {
  /** "YYYY-MM-DD". */
  value: string | null | undefined;
  onChange: (date: string) => void;
  /** Offers to take the date away again. */
  onClear?: () => void;
}

export function DateField({ value, onChange, onClear, min, max, ...box }: DateFieldProps) {
  const t = useT();
  const { formatDate } = useUiEnvironment();
  return (
    <CalendarBox text={value && formatDate(value)} {...box}>
      {(closing) => (
        <>
          <Calendar from={value} min={min} max={max} onPick={closing(onChange)} />
          {onClear && value && (
            <Button variant="ghost" className="w-full" onClick={closing(() => onClear())}>
              {t("common.clear")}
            </Button>
          )}
        </>
      )}
    </CalendarBox>
  );
}

export type { DateRange };

interface RangeProps extends DateLimits {
  value: DateRange | null | undefined;
  onChange: (range: DateRange) => void;
  presets?: readonly { label: string; range: DateRange }[];
}

const isSameRange = (a: DateRange, b: RangeProps["value"]) => a.from === b?.from && a.to === b.to;

/** The first touch marks one end and the second the other, in either order. */
function RangePicker({ value, onChange, presets, ...limits }: RangeProps) {
  const [firstEnd, setFirstEnd] = useState<string>();

  function pick(date: string) {
    if (!firstEnd) setFirstEnd(date);
    else onChange(date < firstEnd ? { from: date, to: firstEnd } : { from: firstEnd, to: date });
  }

  return (
    <div className="flex gap-2 narrow:flex-col">
      {presets && (
        <div className="grid content-start border-e pe-2 narrow:grid-cols-2 narrow:border-e-0 narrow:pe-0">
          {presets.map(({ label, range }) => (
            <NavItem key={label} active={isSameRange(range, value)} onClick={() => onChange(range)}>
              {label}
            </NavItem>
          ))}
        </div>
      )}
      <Calendar from={firstEnd ?? value?.from} to={firstEnd ?? value?.to} onPick={pick} {...limits} />
    </div>
  );
}

export function DateRangeField({ value, onChange, presets, min, max, ...box }: RangeProps & BoxProps) {
  const { formatDate } = useUiEnvironment();
  const ends = value && [...new Set([value.from, value.to])].map((date) => formatDate(date)).join(" – ");
  return (
    <CalendarBox text={ends} {...box}>
      {(closing) => (
        <RangePicker value={value} presets={presets} min={min} max={max} onChange={closing(onChange)} />
      )}
    </CalendarBox>
  );
}
