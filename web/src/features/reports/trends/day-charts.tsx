import { useT } from "@/i18n";
import { average, sum, toOneDecimal } from "../figures";
import { axisDay, joined, SPECIAL_COLOR, slotColor, useDateLabel } from "../formats";
import { Chart, type PlotProps, type Series, useMoneyScale } from "../parts/charts";
import { Note, Nothing, ReportCard } from "../parts/report-card";
import type { Day } from "./days";

interface Days {
  days: Day[];
}

interface DayChartProps extends Days, Pick<PlotProps, "kind" | "scale"> {
  /** A series that does not apply is left out as `false`. */
  series: (false | { label: string; slot: number; of: (day: Day) => number | undefined })[];
  marksHolidays?: boolean;
}

function DayChart({ days, series, marksHolidays, ...plot }: DayChartProps) {
  const t = useT("tessaron.reports");
  const dateLabel = useDateLabel();
  const shown = series
    .filter((each) => each !== false)
    .map((each) => ({ ...each, color: slotColor(each.slot) }));
  const points = days.map((day) => ({
    label: axisDay(day.businessDate, days.length),
    title: joined(dateLabel(day.businessDate), day.holiday && (day.holiday.name || t("holiday"))),
    values: shown.map(({ of }) => of(day) ?? null),
    color: marksHolidays && day.holiday ? SPECIAL_COLOR : undefined,
  }));
  if (!points.some(({ values }) => values.some(Boolean))) return <Nothing>{t("sales.empty")}</Nothing>;

  const holidays: Series[] = days.some((day) => day.holiday)
    ? [{ label: t("holiday"), color: SPECIAL_COLOR }]
    : [];
  return (
    <Chart
      {...plot}
      series={shown}
      points={points}
      legend={marksHolidays ? [...shown, ...holidays] : undefined}
    />
  );
}

export function RevenueByDay({ days, filtered }: Days & { filtered: boolean }) {
  const t = useT("tessaron.reports.trends");
  const showsCharges = !filtered && sum(days, "chargesMinor") > 0;
  return (
    <ReportCard title={t("by_day")} corner={filtered && t("filtered")}>
      <DayChart
        kind="stacked"
        marksHolidays
        days={days}
        scale={useMoneyScale()}
        series={[
          { label: t("items"), slot: 1, of: (day) => day.shownGrossMinor },
          showsCharges && { label: t("charges"), slot: 4, of: (day) => day.chargesMinor },
        ]}
      />
      <Note>{t(filtered ? "by_day_basis_filtered" : "by_day_basis")}</Note>
      {filtered && <Note>{t("filter_scope")}</Note>}
    </ReportCard>
  );
}

export function AverageCheckByDay({ days }: Days) {
  const t = useT("tessaron.reports");
  const of = (day: Day) => average(day.closedTotalMinor, day.ordersClosed);
  return (
    <ReportCard title={t("trends.avg_check")}>
      <DayChart
        kind="line"
        days={days}
        scale={useMoneyScale()}
        series={[{ label: t("day.avg_check"), slot: 1, of }]}
      />
      <Note>{t("trends.avg_check_basis")}</Note>
    </ReportCard>
  );
}

export function CountsByDay({ days }: Days) {
  const t = useT("tessaron.reports");
  return (
    <ReportCard title={t("trends.counts")}>
      <DayChart
        days={days}
        series={[
          { label: t("trends.orders"), slot: 1, of: (day) => day.ordersClosed },
          sum(days, "guests") > 0 && { label: t("day.guests"), slot: 3, of: (day) => day.guests },
        ]}
      />
    </ReportCard>
  );
}

export function GiveawaysByDay({ days }: Days) {
  const t = useT("tessaron.reports");
  const scale = useMoneyScale();
  if (!days.some((day) => day.discountsMinor + day.compsMinor + day.voidsMinor > 0)) return null;
  return (
    <ReportCard title={t("trends.giveaways")}>
      <DayChart
        kind="stacked"
        days={days}
        scale={scale}
        series={[
          { label: t("day.discounts"), slot: 1, of: (day) => day.discountsMinor },
          { label: t("day.comps"), slot: 4, of: (day) => day.compsMinor },
          { label: t("day.voids"), slot: 2, of: (day) => day.voidsMinor },
        ]}
      />
    </ReportCard>
  );
}

export function TipsByDay({ days }: Days) {
  const t = useT("tessaron.reports.trends");
  const scale = useMoneyScale();
  const tipsMinor = sum(days, "tipsMinor");
  if (tipsMinor <= 0) return null;

  // Tips know no brand or channel, so their rate is of the whole venue's revenue.
  const grossMinor = sum(days, "grossMinor");
  const percent = grossMinor > 0 ? toOneDecimal((tipsMinor / grossMinor) * 100) : 0;
  return (
    <ReportCard title={t("tips_by_day")} corner={t("tip_rate", { percent })}>
      <DayChart
        days={days}
        scale={scale}
        series={[{ label: t("tips"), slot: 3, of: (day) => day.tipsMinor }]}
      />
      <Note>{t("tips_caption")}</Note>
    </ReportCard>
  );
}
