import { useMemo, useState } from "react";
import { useBusinessDate } from "@/domain/business-date";
import { asChoice } from "@/domain/json-readers";
import { usePreferences } from "@/domain/preferences";
import { rollingDates } from "@/domain/rolling-ranges";
import type { DeliveryTabProps } from "@/domain/services";
import { useCan } from "@/domain/session";
import { useSetting } from "@/domain/settings";
import { useHolidays } from "@/domain/venue/locale";
import { venue } from "@/domain/venue/settings";
import { useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { type DateRange, DateRangeField, EmptyState, ErrorState, LoadingState } from "@/ui";
import { CampaignsCard } from "./campaigns-card";
import { ArrivalsCard, DishesCard, EndingsCard, SideBySideCard, SpeedCard } from "./cards";
import { CostCard } from "./cost-card";

const PRESETS = ["today", "last7", "last30", "month"] as const;

function rangeOf(preset: string, today: string): DateRange {
  return rollingDates(asChoice(preset, PRESETS) ?? "last7", today);
}

function Analytics({ today }: { today: string }) {
  const t = useT("tessaron.delivery_analytics");
  const reports = usePreferences((preferences) => preferences.reports);
  const [range, setRange] = useState(() => rangeOf(reports.defaultRange, today));
  const { holidays } = useHolidays();
  const rolloverHour = useSetting(venue.rolloverHour);
  const read = {
    key: ["delivery-analytics", range.from, range.to],
    read: async () => {
      const [offers, items] = await Promise.all([
        unwrap(commands.reportPlatformOrders(range)),
        unwrap(commands.reportPlatformItems(range)),
      ]);
      return { offers, items };
    },
  };
  const report = useNative(read, { keepPrevious: true });
  const leftOut = useMemo(
    () =>
      new Set(
        reports.excludeHolidaysFromAverages
          ? holidays.filter(({ date }) => date >= range.from && date <= range.to).map(({ date }) => date)
          : [],
      ),
    [holidays, range, reports.excludeHolidaysFromAverages],
  );
  const presets = PRESETS.map((preset) => ({ label: t(`preset_${preset}`), range: rangeOf(preset, today) }));

  return (
    <div className="flex flex-col gap-5">
      <DateRangeField
        className="w-72 max-w-full"
        aria-label={t("range")}
        max={today}
        value={range}
        presets={presets}
        onChange={setRange}
      />
      {report.isError ? (
        <ErrorState message={t("load_failed")} onRetry={() => void report.refetch()} />
      ) : !report.data ? (
        <LoadingState />
      ) : report.data.offers.length === 0 ? (
        <EmptyState title={t("empty")} />
      ) : (
        <>
          <SideBySideCard rows={report.data.offers} />
          <EndingsCard rows={report.data.offers} />
          <SpeedCard rows={report.data.offers} />
          <ArrivalsCard
            rows={report.data.offers}
            range={range}
            leftOut={leftOut}
            rolloverHour={rolloverHour}
            holidays={
              reports.showHolidays
                ? holidays.filter(({ date }) => date >= range.from && date <= range.to)
                : []
            }
          />
          <DishesCard items={report.data.items} />
          <CostCard rows={report.data.offers} rangeFrom={range.from} />
          <CampaignsCard rows={report.data.offers} today={today} />
        </>
      )}
    </div>
  );
}

export function AnalyticsTab(_props: DeliveryTabProps) {
  const t = useT("tessaron.delivery_analytics");
  const mayRead = useCan("reports.read");
  const today = useBusinessDate();
  if (!mayRead) return <EmptyState title={t("managers_only")} />;
  if (!today) return <LoadingState />;
  return <Analytics today={today} />;
}
