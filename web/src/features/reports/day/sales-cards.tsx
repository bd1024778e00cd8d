import { twoDigits } from "@/domain/calendar";
import { channelName } from "@/domain/labels";
import { useMoney } from "@/domain/money";
import { useSetting } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";
import { useT } from "@/i18n";
import type { DaySummaryView, MoneyStampRow, ReportDayRow, ReportHourRow } from "@/native/bindings.gen";
import { average, sum } from "../figures";
import { colorAt, NONE, slotColor, useBrandName } from "../formats";
import { BarRow } from "../parts/bars";
import { Chart, useMoneyScale } from "../parts/charts";
import { Note, Nothing, ReportCard } from "../parts/report-card";
import { FigureTile, isMixed, Tiles } from "../parts/tiles";
import { hoursOfDay } from "../range";

interface DayTilesProps {
  summary: DaySummaryView;
  totals: ReportDayRow | undefined;
  stamps: MoneyStampRow[];
}

export function DayTiles({ summary, totals, stamps }: DayTilesProps) {
  const t = useT("tessaron.reports");
  const money = useMoney();
  const mixed = isMixed(stamps);
  const averageCheck = totals && average(totals.closedTotalMinor, totals.ordersClosed);
  return (
    <Tiles>
      <FigureTile
        label={t("day.gross")}
        value={mixed ? NONE : money(sum(summary.revenue, "grossMinor"))}
        caption={t(mixed ? "mixed_currency_short" : "day.gross_caption")}
        info={t("day.gross_info")}
      />
      <FigureTile
        label={t("day.orders")}
        value={summary.ordersClosed}
        caption={t("day.orders_caption", { open: summary.ordersOpened, voided: summary.ordersVoided })}
        info={t("day.orders_info")}
      />
      <FigureTile
        label={t("day.avg_check")}
        value={averageCheck && !mixed ? money(averageCheck) : NONE}
        caption={t("day.avg_check_caption")}
        info={t("day.avg_check_info")}
      />
      <FigureTile label={t("day.guests")} value={totals?.guests || NONE} info={t("day.guests_info")} />
    </Tiles>
  );
}

export function HourlyCard({ hours }: { hours: ReportHourRow[] }) {
  const t = useT("tessaron.reports.day");
  const scale = useMoneyScale();
  const points = hoursOfDay(useSetting(venue.rolloverHour)).map((hour) => ({
    label: twoDigits(hour),
    title: `${twoDigits(hour)}:00`,
    values: [hours.find((row) => row.hour === hour)?.grossMinor ?? 0],
  }));
  return (
    <ReportCard title={t("hourly")}>
      {hours.length === 0 ? (
        <Nothing>{t("hourly_empty")}</Nothing>
      ) : (
        <Chart
          series={[{ label: t("gross"), color: slotColor(1) }]}
          points={points}
          scale={scale}
          labelEvery={3}
        />
      )}
    </ReportCard>
  );
}

export function RevenueCard({ summary }: { summary: DaySummaryView }) {
  const t = useT("tessaron");
  const money = useMoney();
  const brandName = useBrandName();
  const { revenue, exemptOrderCount, exemptGrossMinor } = summary;
  return (
    <ReportCard title={t("reports.day.revenue")}>
      {revenue.length === 0 && <Nothing>{NONE}</Nothing>}
      {revenue.map(({ brand, channel, grossMinor }, position) => (
        <BarRow
          key={`${brand}/${channel}`}
          name={brandName(brand)}
          aside={channelName(channel)}
          value={money(grossMinor)}
          segments={[{ value: grossMinor, color: colorAt(position) }]}
          whole={sum(revenue, "grossMinor")}
        />
      ))}
      {exemptOrderCount > 0 && (
        <Note>
          {t("customers.day_exempt_note", { count: exemptOrderCount, amount: money(exemptGrossMinor) })}
        </Note>
      )}
    </ReportCard>
  );
}

export function GiveawaysCard({ summary }: { summary: DaySummaryView }) {
  const t = useT("tessaron.reports.day");
  const money = useMoney();
  const takenOff = (minor: number) => (minor > 0 ? `−${money(minor)}` : money(minor));
  const tile = (key: string, value: string) => (
    <FigureTile inset label={t(key)} value={value} info={t(`${key}_info`)} />
  );
  return (
    <ReportCard title={t("giveaways")}>
      <Tiles>
        {tile("discounts", takenOff(summary.discountsMinor))}
        {tile("comps", takenOff(summary.compsMinor))}
        {tile("voids", money(summary.voidsMinor))}
        {summary.writeOffsMinor !== 0 && tile("write_offs", money(summary.writeOffsMinor))}
      </Tiles>
    </ReportCard>
  );
}
