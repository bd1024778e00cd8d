import { ChevronDown } from "lucide-react";
import { memo, type ReactNode, useState } from "react";
import { actorName } from "@/domain/actors";
import { useDates } from "@/domain/dates";
import { describeEvent } from "@/domain/event-description";
import { parseJson } from "@/domain/json-readers";
import { useMoney } from "@/domain/money";
import { useT } from "@/i18n";
import type { EventLogRow } from "@/native/bindings.gen";
import { Badge, Card, cn } from "@/ui";
import { NONE, useDateLabel } from "../formats";

function readablePayload(payload: string): string {
  const parsed = parseJson(payload);
  return parsed === undefined ? payload : JSON.stringify(parsed, null, 2);
}

function EventFacts({ row }: { row: EventLogRow }) {
  const t = useT("tessaron.event_log");
  const fact = (key: string, value: ReactNode) => (
    <>
      <dt className="text-fg-muted">{t(key)}</dt>
      <dd className="select-text whitespace-pre-wrap font-mono wrap-anywhere">{value || NONE}</dd>
    </>
  );
  return (
    <dl className="grid grid-cols-[auto_1fr] gap-x-4 gap-y-1 bg-fg/4 px-4 py-3 text-xs">
      {fact("field_type", row.eventType)}
      {fact("field_event_id", row.eventId)}
      {fact("field_command_id", row.commandId)}
      {fact("field_device", row.deviceId)}
      {row.orderId && fact("field_order", row.orderId)}
      {fact("field_payload", readablePayload(row.payload))}
    </dl>
  );
}

function EventRow({ row }: { row: EventLogRow }) {
  const t = useT("tessaron.event_log");
  const dates = useDates();
  const [open, setOpen] = useState(false);
  const { label, detail } = describeEvent(row, useMoney());
  return (
    <li className="border-b [contain-intrinsic-size:auto_2.75rem] [content-visibility:auto] last:border-b-0">
      <button
        type="button"
        aria-expanded={open}
        className="flex min-h-11 w-full items-center gap-3 px-4 py-1 text-start text-caption -outline-offset-2 hover:bg-fg/4"
        onClick={() => setOpen(!open)}
      >
        <time dateTime={row.createdAt} className="shrink-0 text-fg-muted tabular-nums">
          {dates.time(row.createdAt)}
        </time>
        <span className="flex min-w-0 flex-1 gap-x-2 narrow:flex-col">
          <span className="max-w-full shrink-0 truncate font-semibold">{label}</span>
          <span className="truncate text-fg-muted">{detail}</span>
        </span>
        {row.orderNumber !== null && <Badge>{t("order_ref", { number: row.orderNumber })}</Badge>}
        <span className="w-32 shrink-0 truncate text-fg-muted narrow:w-14">
          {actorName(row.actorStaffId, row.actorName)}
        </span>
        <ChevronDown className={cn("text-fg-subtle narrow:hidden", open && "rotate-180")} />
      </button>
      {open && <EventFacts row={row} />}
    </li>
  );
}

/** Runs of rows that share a business date. A date can come twice when the clock was set back. */
function runsOfDates(rows: readonly EventLogRow[]) {
  const runs: { first: EventLogRow; rows: EventLogRow[] }[] = [];
  for (const row of rows) {
    const run = runs.at(-1);
    if (run?.first.businessDate === row.businessDate) run.rows.push(row);
    else runs.push({ first: row, rows: [row] });
  }
  return runs;
}

export const EventList = memo(function EventList({ rows }: { rows: readonly EventLogRow[] }) {
  const dateLabel = useDateLabel();
  return (
    <Card className="block min-h-0 overflow-y-auto p-0">
      {runsOfDates(rows).map((run) => (
        <section key={run.first.eventId}>
          <h2 className="eyebrow sticky top-0 z-1 border-b bg-surface px-4 py-2">
            {dateLabel(run.first.businessDate)}
          </h2>
          <ul>
            {run.rows.map((row) => (
              <EventRow key={row.eventId} row={row} />
            ))}
          </ul>
        </section>
      ))}
    </Card>
  );
});
