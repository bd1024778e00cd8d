import { floor } from "@/domain/floor";
import { useSetting } from "@/domain/settings";
import { stationName, stations as venueStations } from "@/domain/stations";
import { useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands, type ServiceTimeRow, type TableTurnRow } from "@/native/bindings.gen";
import { type Column, DataTable, type DateRange, PageToolbar } from "@/ui";
import { largest, sum } from "../figures";
import { durationText, joined, NONE, slotColor } from "../formats";
import { BarRow } from "../parts/bars";
import { RangePicker } from "../parts/pickers";
import { CardGrid, Note, Nothing, ReportBody, ReportCard } from "../parts/report-card";
import { FigureTile, Tiles } from "../parts/tiles";
import { rowsOrNone, type TabProps, useRange, useReport } from "../use-report";
import { OccupancyCard } from "./occupancy-card";

const LEGS = ["queue", "cook", "pass", "total"] as const;

async function readService({ from, to }: DateRange) {
  const [stations, tables] = await Promise.all([
    unwrap(commands.reportServiceTimes({ from, to })),
    rowsOrNone(commands.reportTableTurns({ from, to })),
  ]);
  return { stations, tables };
}

function LegTimes({ row, leg }: { row: ServiceTimeRow; leg: (typeof LEGS)[number] }) {
  const count = row[`${leg}Count`];
  if (count === 0) return NONE;
  return (
    <>
      <span className="font-semibold">{durationText(row[`${leg}P50Secs`])}</span>{" "}
      <span className="text-fg-muted text-xs">
        p90 {durationText(row[`${leg}P90Secs`])} · {count}
      </span>
    </>
  );
}

function KitchenCard({ stations }: { stations: ServiceTimeRow[] }) {
  const t = useT("tessaron.reports.service");
  const listed = useSetting(venueStations);
  const columns: Column<ServiceTimeRow>[] = [
    {
      id: "station",
      header: t("station"),
      cell: (row) => <span className="font-semibold">{stationName(listed, row.station)}</span>,
    },
    { id: "tickets", header: t("tickets"), numeric: true, cell: (row) => row.tickets },
    ...LEGS.map((leg) => ({
      id: leg,
      header: t(leg),
      numeric: true,
      cell: (row: ServiceTimeRow) => <LegTimes row={row} leg={leg} />,
    })),
  ];
  return (
    <ReportCard title={t("kitchen")}>
      {stations.length === 0 ? (
        <Nothing>{t("kitchen_empty")}</Nothing>
      ) : (
        <>
          <DataTable
            className="-mx-4 border-0"
            columns={columns}
            rows={stations}
            rowKey={(row) => row.station}
          />
          <Note>{t("legs_caption")}</Note>
        </>
      )}
    </ReportCard>
  );
}

function TurnBar({ row, whole }: { row: TableTurnRow; whole: number }) {
  const t = useT("tessaron.reports.service");
  const table = useSetting(floor.tables).find(({ id }) => id === row.tableId);
  const zone = useSetting(floor.zones).find(({ id }) => id === table?.zone);
  return (
    <BarRow
      name={table?.name ?? row.tableId}
      aside={zone?.name ?? table?.zone}
      remark={t("turns_n", { count: row.turns })}
      value={joined(durationText(row.p50Secs), row.turns > 1 && `p90 ${durationText(row.p90Secs)}`)}
      segments={[{ value: row.turns, color: slotColor(1) }]}
      whole={whole}
    />
  );
}

function Turns({ tables }: { tables: TableTurnRow[] }) {
  const t = useT("tessaron.reports.service");
  if (tables.length === 0) return <Nothing>{t("turns_empty")}</Nothing>;

  const count = sum(tables, "turnsWithGuests");
  const busiestFirst = tables.toSorted(
    (first, second) => second.turns - first.turns || second.p50Secs - first.p50Secs,
  );
  return (
    <>
      <Tiles>
        <FigureTile inset label={t("turns_total")} value={sum(tables, "turns")} />
        <FigureTile
          inset
          label={t("party_size")}
          value={count > 0 ? (sum(tables, "guests") / count).toFixed(1) : NONE}
          caption={count > 0 ? t("party_size_caption", { count }) : t("no_covers")}
        />
      </Tiles>
      {busiestFirst.map((row) => (
        <TurnBar key={row.tableId} row={row} whole={largest(tables, "turns")} />
      ))}
      <Note>{t("turns_caption")}</Note>
    </>
  );
}

export function ServiceTab({ today }: TabProps) {
  const t = useT("tessaron.reports.service");
  const [range, setRange] = useRange(today);
  const report = useReport([range.from, range.to], () => readService(range));
  return (
    <>
      <PageToolbar>
        <RangePicker today={today} range={range} onChange={setRange} />
      </PageToolbar>
      <ReportBody report={report}>
        {({ stations, tables }) => (
          <>
            <KitchenCard stations={stations} />
            <CardGrid>
              <ReportCard title={t("turns")}>
                <Turns tables={tables} />
              </ReportCard>
              <OccupancyCard today={today} />
            </CardGrid>
          </>
        )}
      </ReportBody>
    </>
  );
}
