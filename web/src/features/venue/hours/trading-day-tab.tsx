import { X } from "lucide-react";
import { minuteOf, timeOf } from "@/domain/calendar";
import { useDates } from "@/domain/dates";
import { patchAt, removeAt } from "@/domain/lists";
import type { Daypart } from "@/domain/pricing/dayparts";
import { useT } from "@/i18n";
import { AddButton, Banner, FormRow, FormSection, IconButton, Input, Select, TimeField } from "@/ui";
import { uncoveredWindows } from "./trading-day";

interface TradingDay {
  rolloverHour: number;
  dayparts: Daypart[];
}

export function TradingDayTab({
  rolloverHour,
  dayparts,
  onChange,
}: TradingDay & { onChange(changes: Partial<TradingDay>): void }) {
  const t = useT("tessaron.hours");
  const { timeOfDay } = useDates();
  const gaps = uncoveredWindows(dayparts);
  const hours = Array.from({ length: 24 }, (_, value) => ({ value, label: timeOfDay(timeOf(value * 60)) }));

  function add() {
    const [gap] = gaps;
    const window = gap && minuteOf(gap.end) !== undefined ? gap : { start: "12:00", end: "15:00" };
    onChange({ dayparts: [...dayparts, { id: "", ...window }] });
  }

  return (
    <>
      <FormSection>
        <FormRow label={t("rollover")} hint={t("rollover_hint")}>
          <Select
            className="w-36"
            options={hours}
            value={rolloverHour}
            onChange={(hour) => onChange({ rolloverHour: hour })}
          />
        </FormRow>
      </FormSection>
      <FormSection title={t("dayparts")} description={t("dayparts_hint")}>
        {dayparts.map((daypart, index) => {
          const edit = (changes: Partial<Daypart>) =>
            onChange({ dayparts: patchAt(dayparts, index, changes) });
          return (
            // biome-ignore lint/suspicious/noArrayIndexKey: a daypart's id is what is being typed
            <div key={index} className="flex flex-wrap items-center gap-2">
              <Input
                aria-label={t("daypart_id")}
                className="flex-1 basis-40"
                value={daypart.id}
                onValueChange={(id) => edit({ id })}
              />
              <TimeField
                aria-label={t("opens")}
                value={daypart.start}
                onChange={(start) => edit({ start })}
              />
              <TimeField aria-label={t("closes")} value={daypart.end} onChange={(end) => edit({ end })} />
              <IconButton
                icon={X}
                label={t("remove")}
                onClick={() => onChange({ dayparts: removeAt(dayparts, index) })}
              />
            </div>
          );
        })}
        <div>
          <AddButton onClick={add}>{t("add_daypart")}</AddButton>
        </div>
      </FormSection>
      {gaps.length > 0 && (
        <Banner tone="neutral">
          {t("gaps", {
            windows: gaps.map(({ start, end }) => `${timeOfDay(start)}–${timeOfDay(end)}`).join(", "),
          })}
        </Banner>
      )}
    </>
  );
}
