import { daypartName } from "@/domain/labels";
import { useSetting } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";
import { useT } from "@/i18n";
import { distinct, inConfiguredOrder, sum } from "../figures";
import { colorAt } from "../formats";
import { Legend } from "../parts/bars";
import { Breakdown } from "../parts/breakdown";
import { Note } from "../parts/report-card";
import { NO_GROUP, type SaleRow } from "./items";
import { useGroups } from "./use-sales";

function grossWhere(rows: SaleRow[], key: "daypart" | "group", id: string): number {
  return sum(
    rows.filter((row) => row[key] === id),
    "grossMinor",
  );
}

export function DaypartRevenue({ rows }: { rows: SaleRow[] }) {
  const t = useT("tessaron.reports.sales");
  const dayparts = useSetting(venue.dayparts);
  const order = dayparts.map(({ id }) => id);
  const entries = inConfiguredOrder(distinct(rows.map((row) => row.daypart)), order)
    .map((id) => ({
      id,
      label: daypartName(id),
      color: colorAt(order.indexOf(id)),
      value: grossWhere(rows, "daypart", id),
    }))
    .filter(({ value }) => value > 0);
  if (entries.length < 2) return null;

  const withHours = entries.map(({ id, label, color }) => {
    const hours = dayparts.find((daypart) => daypart.id === id);
    return { color, label: hours ? `${label} ${hours.start}–${hours.end}` : label };
  });
  return (
    <Breakdown title={t("by_daypart")} entries={entries}>
      <Legend entries={withHours} />
      <Note>{t("daypart_basis")}</Note>
    </Breakdown>
  );
}

export function GroupRevenue({ rows }: { rows: SaleRow[] }) {
  const t = useT("tessaron.reports.sales");
  const entries = useGroups()
    .map(({ value: id, label }, position) => ({
      label,
      color: colorAt(id === NO_GROUP ? -1 : position),
      value: grossWhere(rows, "group", id),
    }))
    .filter(({ value }) => value > 0);
  if (entries.length < 2) return null;

  return (
    <Breakdown title={t("by_group")} entries={entries}>
      <Legend entries={entries} />
      <Note>{t("group_basis")}</Note>
    </Breakdown>
  );
}
