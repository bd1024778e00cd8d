// How the board sorts platform orders into lanes, which wait as scheduled, and what the filters keep.

import { boardState } from "@/domain/external-order/board-order";
import type { ExternalOrderView } from "@/native/bindings.gen";

export type Lane = "new" | "inProgress" | "ready";

/** The lane of a row still on the board; none once it is done. */
export function laneOf(
  row: Pick<ExternalOrderView, "status" | "lastSyncedState" | "deliveredBy">,
): Lane | undefined {
  const state = boardState(row);
  if (state === "pending") return "new";
  if (state === "in_preparation") return "inProgress";
  if (state === "ready") return "ready";
  // Out with the venue's own driver: it still waits for its hand-over.
  if (state === "picked_up" && row.deliveredBy === "venue") return "ready";
  return undefined;
}

/** When the kitchen starts a pre-order: its wanted time less its lead. */
export function kitchenStartMs(
  row: Pick<ExternalOrderView, "scheduledFor" | "prepLeadMinutes">,
  defaultPrepMinutes: number,
): number | undefined {
  if (!row.scheduledFor) return undefined;
  const wanted = Date.parse(row.scheduledFor);
  if (Number.isNaN(wanted)) return undefined;
  return wanted - (row.prepLeadMinutes ?? defaultPrepMinutes) * 60_000;
}

/** An accepted pre-order whose kitchen has not started yet. */
export function isScheduled(row: ExternalOrderView, defaultPrepMinutes: number, nowMs: number): boolean {
  if (row.status !== "accepted") return false;
  if (["ready", "picked_up", "completed"].includes(row.lastSyncedState ?? "")) return false;
  const start = kitchenStartMs(row, defaultPrepMinutes);
  return start !== undefined && start > nowMs;
}

export interface BoardFilter {
  search: string;
  platform?: string;
}

/** The row matches the search by its code, id, customer or local order number. */
export function matchesSearch(
  row: Pick<ExternalOrderView, "displayCode" | "id" | "customerName" | "localOrderNumber">,
  search: string,
): boolean {
  const wanted = search.trim().toLowerCase();
  if (wanted === "") return true;
  return [row.displayCode, row.id, row.customerName, row.localOrderNumber?.toString()].some((field) =>
    field?.toLowerCase().includes(wanted),
  );
}

function matchesFilter(row: ExternalOrderView, { search, platform }: BoardFilter): boolean {
  return (!platform || row.platform === platform) && matchesSearch(row, search);
}

export interface Lanes {
  scheduled: ExternalOrderView[];
  new: ExternalOrderView[];
  inProgress: ExternalOrderView[];
  ready: ExternalOrderView[];
  /** Rows on the board before the filters, and after. */
  total: number;
  shown: number;
}

/** The rows on the board, filtered, in their lanes: oldest first, scheduled ones by their kitchen start. */
export function lanesOf(
  rows: readonly ExternalOrderView[],
  filter: BoardFilter,
  defaultPrepMinutes: number,
  nowMs: number,
): Lanes {
  const lanes: Lanes = { scheduled: [], new: [], inProgress: [], ready: [], total: 0, shown: 0 };
  const live = rows.filter((row) => laneOf(row) !== undefined);
  lanes.total = live.length;
  for (const row of live.filter((candidate) => matchesFilter(candidate, filter))) {
    lanes.shown += 1;
    if (isScheduled(row, defaultPrepMinutes, nowMs)) lanes.scheduled.push(row);
    else lanes[laneOf(row) as Lane].push(row);
  }
  const byReceived = (a: ExternalOrderView, b: ExternalOrderView) => a.receivedAt.localeCompare(b.receivedAt);
  for (const lane of ["new", "inProgress", "ready"] as const) lanes[lane].sort(byReceived);
  lanes.scheduled.sort(
    (a, b) => (kitchenStartMs(a, defaultPrepMinutes) ?? 0) - (kitchenStartMs(b, defaultPrepMinutes) ?? 0),
  );
  return lanes;
}

/** The platforms of the rows on the board, in the order they first come. */
export function platformsOf(rows: readonly ExternalOrderView[]): string[] {
  return [...new Set(rows.filter((row) => laneOf(row) !== undefined).map((row) => row.platform))];
}
