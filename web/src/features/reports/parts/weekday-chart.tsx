import { weekOrder } from "@/domain/calendar";
import { useSetting } from "@/domain/settings";
import { venueLocale } from "@/domain/venue/locale";
import { useT } from "@/i18n";
import { weekdayAverages } from "../figures";
import { shortWeekday, slotColor } from "../formats";
import { Chart, type Scale } from "./charts";

interface WeekdayChartProps {
  label: string;
  days: readonly { date: string; value: number }[];
  round: (mean: number) => number;
  scale?: Scale;
}

/** The days' average on each weekday, in the order of the venue's week. */
export function WeekdayChart({ label, days, round, scale }: WeekdayChartProps) {
  const t = useT("tessaron.reports.trends");
  const { weekStart } = useSetting(venueLocale);
  const points = weekdayAverages(days, weekOrder(weekStart)).map(({ weekday, count, mean }) => ({
    label: shortWeekday(weekday),
    title: t("weekday_full", { weekday: shortWeekday(weekday), count }),
    values: [mean === null ? null : round(mean)],
  }));
  return <Chart series={[{ label, color: slotColor(3) }]} points={points} scale={scale} labelEvery={1} />;
}
