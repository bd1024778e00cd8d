import { useDates } from "@/domain/dates";
import { channelName, daypartName } from "@/domain/labels";
import { useMoney } from "@/domain/money";
import { useSetting } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";
import { useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands, type ReportItemDayRow } from "@/native/bindings.gen";
import { type DateRange, ErrorState, LoadingState, Modal, Section } from "@/ui";
import { average, distinct, inConfiguredOrder, sum, toOneDecimal } from "../figures";
import { axisDay, colorAt, joined, slotColor, soldText, useBrandName, useDateLabel } from "../formats";
import { Breakdown } from "../parts/breakdown";
import { Chart } from "../parts/charts";
import { CardGrid, Note, Nothing, ReportCard } from "../parts/report-card";
import { FigureTile, Tiles } from "../parts/tiles";
import { WeekdayChart } from "../parts/weekday-chart";
import { chartedDates } from "../range";
import { useReport } from "../use-report";
import { type Item, salesOf } from "./items";

interface History {
  rows: ReportItemDayRow[];
  measure: string | null;
}

function Totals({ rows, measure }: History) {
  const t = useT("tessaron.reports");
  const money = useMoney();
  const sales = salesOf(rows);
  const discountMinor = sum(rows, "discountMinor");
  return (
    <Tiles>
      <FigureTile
        inset
        label={t(measure ? "sales.dish_amount" : "sales.dish_qty")}
        value={soldText(sales, measure)}
      />
      <FigureTile inset label={t("day.gross")} value={money(sales.grossMinor)} />
      <FigureTile
        inset
        label={t("sales.dish_net")}
        value={money(Math.max(0, sales.grossMinor - discountMinor))}
        caption={discountMinor > 0 && t("sales.dish_discounted", { amount: money(discountMinor) })}
      />
      <FigureTile
        inset
        label={t("sales.dish_avg")}
        value={money(average(sales.grossMinor, sales.qty) ?? 0)}
        caption={t("sales.dish_avg_caption")}
      />
    </Tiles>
  );
}

function OverTime({ rows, range }: { rows: ReportItemDayRow[]; range: DateRange }) {
  const t = useT("tessaron.reports.sales");
  const dateLabel = useDateLabel();
  const days = chartedDates(range).map((date) => ({
    date,
    value: sum(
      rows.filter((row) => row.businessDate === date),
      "qty",
    ),
  }));
  const points = days.map(({ date, value }) => ({
    label: axisDay(date, days.length),
    title: dateLabel(date),
    values: [value],
  }));
  return (
    <CardGrid>
      <ReportCard title={t("dish_by_day")}>
        <Chart series={[{ label: t("dish_qty"), color: slotColor(1) }]} points={points} />
      </ReportCard>
      <ReportCard title={t("dish_weekday")}>
        <WeekdayChart label={t("dish_weekday_avg")} days={days} round={toOneDecimal} />
        <Note>{t("dish_weekday_caption")}</Note>
      </ReportCard>
    </CardGrid>
  );
}

function WhereAndWhen({ rows, measure, channelOrder }: History & { channelOrder: readonly string[] }) {
  const t = useT("tessaron.reports.sales");
  const daypartOrder = useSetting(venue.dayparts).map(({ id }) => id);
  const splitBy = (key: "channel" | "daypart", order: readonly string[], nameOf: (id: string) => string) =>
    inConfiguredOrder(distinct(rows.map((row) => row[key])), order).map((id) => {
      const sales = salesOf(rows.filter((row) => row[key] === id));
      const remark = `×${soldText(sales, measure)}`;
      return { label: nameOf(id), color: colorAt(order.indexOf(id)), value: sales.grossMinor, remark };
    });
  return (
    <Section title={t("dish_where")}>
      {rows.some((row) => row.daypart === null) && <Note>{t("dish_no_daypart")}</Note>}
      <CardGrid>
        <Breakdown title={t("dish_by_channel")} entries={splitBy("channel", channelOrder, channelName)} />
        {rows.some((row) => row.daypart !== null) && (
          <Breakdown title={t("dish_by_daypart")} entries={splitBy("daypart", daypartOrder, daypartName)} />
        )}
      </CardGrid>
    </Section>
  );
}

interface HistoryProps {
  item: Item;
  range: DateRange;
  channelOrder: readonly string[];
}

function ItemHistory({ item, range, channelOrder }: HistoryProps) {
  const t = useT("tessaron.reports");
  const { data: rows, isError } = useReport([item.key, range.from, range.to], () =>
    unwrap(
      commands.reportItemHistory({
        from: range.from,
        to: range.to,
        brand: item.brand,
        catalogItemId: item.catalogItemId,
      }),
    ),
  );
  if (isError) return <ErrorState title={t("load_failed")} />;
  if (!rows) return <LoadingState />;
  if (sum(rows, "qty") === 0) return <Nothing>{t("sales.empty")}</Nothing>;

  const measure = rows.find((row) => row.measure)?.measure ?? null;
  return (
    <>
      <Totals rows={rows} measure={measure} />
      <OverTime rows={rows} range={range} />
      <WhereAndWhen rows={rows} measure={measure} channelOrder={channelOrder} />
    </>
  );
}

export function ItemDialog({ onClose, ...history }: HistoryProps & { onClose: () => void }) {
  const t = useT("tessaron.reports.sales");
  const { calendarDate } = useDates();
  const brandName = useBrandName();
  const { item, range } = history;
  const period = t("dish_range", { from: calendarDate(range.from), to: calendarDate(range.to) });
  return (
    <Modal size="xl" title={item.name} description={joined(brandName(item.brand), period)} onClose={onClose}>
      <ItemHistory {...history} />
    </Modal>
  );
}
