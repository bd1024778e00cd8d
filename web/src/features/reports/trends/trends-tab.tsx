import { useState } from "react";
import { useMoney } from "@/domain/money";
import { tips } from "@/domain/pricing/payment-methods";
import { useSetting } from "@/domain/settings";
import { useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { type DateRange, PageToolbar } from "@/ui";
import { average, sum } from "../figures";
import { NONE, useMarkedHolidays } from "../formats";
import { FilterSelects, type Filters, passesSource, stillOffered, useSourceOptions } from "../parts/filters";
import { RangePicker } from "../parts/pickers";
import { CardGrid, ReportBody } from "../parts/report-card";
import { FigureTile, isMixed, MixedCurrencyWarning, Tiles } from "../parts/tiles";
import { rowsOrNone, type TabProps, useRange, useReport } from "../use-report";
import { AverageCheckByDay, CountsByDay, GiveawaysByDay, RevenueByDay, TipsByDay } from "./day-charts";
import { type Day, daysOf } from "./days";
import { WeekdayPattern } from "./weekday-pattern";

async function readTrends({ from, to }: DateRange) {
  const [rows, revenue, stamps] = await Promise.all([
    unwrap(commands.reportRangeDays({ from, to })),
    rowsOrNone(commands.reportRangeRevenue({ from, to })),
    rowsOrNone(commands.reportMoneyStamps({ from, to })),
  ]);
  return { period: { from, to }, rows, revenue, stamps };
}

function TrendTiles({ days, filtered, mixed }: { days: Day[]; filtered: boolean; mixed: boolean }) {
  const t = useT("tessaron.reports");
  const money = useMoney();
  const takesTips = useSetting(tips).enabled;
  const amount = (minor: number | undefined) => (mixed || minor === undefined ? NONE : money(minor));
  const grossMinor = sum(days, "shownGrossMinor");
  const tipsMinor = sum(days, "tipsMinor");
  const tradingDays = days.filter((day) => day.shownGrossMinor > 0).length;
  return (
    <Tiles>
      <FigureTile
        label={t("trends.gross")}
        value={amount(grossMinor)}
        caption={t(filtered ? "trends.filtered" : "day.gross_caption")}
      />
      <FigureTile label={t("trends.orders")} value={sum(days, "ordersClosed")} />
      <FigureTile
        label={t("trends.charges")}
        value={amount(sum(days, "chargesMinor"))}
        caption={t("trends.charges_tile_caption")}
      />
      {(takesTips || tipsMinor > 0) && (
        <FigureTile
          label={t("trends.tips")}
          value={amount(tipsMinor)}
          caption={t("trends.tips_tile_caption")}
        />
      )}
      <FigureTile
        label={t("trends.daily_avg")}
        value={amount(average(grossMinor, tradingDays))}
        caption={t("trends.traded_days", { count: tradingDays })}
      />
    </Tiles>
  );
}

export function TrendsTab({ today }: TabProps) {
  const [range, setRange] = useRange(today);
  const [chosen, setChosen] = useState<Filters>({});
  const holidays = useMarkedHolidays();
  const report = useReport([range.from, range.to], () => readTrends(range));
  const options = useSourceOptions(report.data?.revenue ?? []);
  const filters = stillOffered(chosen, options);
  const filtered = Object.keys(filters).length > 0;

  return (
    <>
      <PageToolbar>
        <RangePicker today={today} range={range} onChange={setRange} />
        <FilterSelects options={options} filters={filters} onChange={setChosen} />
      </PageToolbar>
      <ReportBody report={report}>
        {({ period, rows, revenue, stamps }) => {
          const passing = filtered ? revenue.filter((row) => passesSource(row, filters)) : undefined;
          const days = daysOf(period, rows, holidays, passing);
          return (
            <>
              <MixedCurrencyWarning stamps={stamps} />
              <TrendTiles days={days} filtered={filtered} mixed={isMixed(stamps)} />
              <RevenueByDay days={days} filtered={filtered} />
              <CardGrid>
                <AverageCheckByDay days={days} />
                <CountsByDay days={days} />
                <GiveawaysByDay days={days} />
                <TipsByDay days={days} />
                <WeekdayPattern days={days} />
              </CardGrid>
            </>
          );
        }}
      </ReportBody>
    </>
  );
}
