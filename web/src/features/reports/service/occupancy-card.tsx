import { useState } from "react";
import { twoDigits, weekdayOf } from "@/domain/calendar";
import { floor } from "@/domain/floor";
import { useSetting } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";
import { useT } from "@/i18n";
import { commands, type OccupancyRow } from "@/native/bindings.gen";
import { largest } from "../figures";
import { SPECIAL_COLOR, slotColor } from "../formats";
import { Chart } from "../parts/charts";
import { DayPicker } from "../parts/pickers";
import { Note, Nothing, ReportCard } from "../parts/report-card";
import { FigureTile, Tiles } from "../parts/tiles";
import { rowsOrNone, type TabProps, useReport } from "../use-report";
import { roomHours } from "./room-hours";

function Occupancy({ date, rows }: { date: string; rows: OccupancyRow[] }) {
  const t = useT("tessaron.reports.service");
  const opening = useSetting(venue.openingHours).filter(({ day }) => day === weekdayOf(date));
  const hours = roomHours(rows, useSetting(venue.rolloverHour), opening);
  const seats = useSetting(floor.tables).reduce(
    (total, table) => total + (table.active ? (table.seats ?? 0) : 0),
    0,
  );
  const peakOrders = largest(rows, "peakOrders");
  if (peakOrders === 0) return <Nothing>{t("occupancy_empty")}</Nothing>;

  const peakGuests = largest(rows, "peakGuests");
  const percent = Math.round((peakGuests / seats) * 100);
  const seated = { label: t("seated"), color: slotColor(3) };
  const full = { label: t("at_capacity"), color: SPECIAL_COLOR };
  const points = hours.map((row) => ({
    label: twoDigits(row.hour),
    title: t("hour_full", { hour: twoDigits(row.hour) }),
    values: [row.peakGuests],
    color: seats > 0 && row.peakGuests >= seats ? full.color : undefined,
  }));
  return (
    <>
      <Tiles>
        <FigureTile
          inset
          label={t("peak_guests")}
          value={peakGuests}
          caption={seats > 0 && peakGuests > 0 ? t("of_seats", { percent, seats }) : t("no_seats")}
        />
        <FigureTile inset label={t("peak_tables")} value={peakOrders} />
      </Tiles>
      <Chart series={[seated]} points={points} labelEvery={3} legend={seats > 0 ? [seated, full] : []} />
      <Note>{t("occupancy_caption")}</Note>
    </>
  );
}

export function OccupancyCard({ today }: TabProps) {
  const t = useT("tessaron.reports");
  const [picked, setPicked] = useState<string | null>(null);
  const date = picked ?? today;
  const rows = useReport([date], () => rowsOrNone(commands.reportOccupancy(date))).data;
  return (
    <ReportCard title={t("service.occupancy")}>
      <div className="flex flex-wrap items-center gap-2">
        <DayPicker label={t("day.pick_date")} picked={picked} onPick={setPicked} day={date} />
      </div>
      {rows && <Occupancy date={date} rows={rows} />}
    </ReportCard>
  );
}
