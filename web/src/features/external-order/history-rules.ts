// Which platform orders the history lists: those that have left the board, by when and how they ended.

import { DAY_MS, HOUR_MS } from "@/domain/calendar";
import { boardState } from "@/domain/external-order/board-order";
import type { ExternalOrderView } from "@/native/bindings.gen";
import { laneOf, matchesSearch } from "./board-rules";

export const HISTORY_STATES = ["completed", "picked_up", "rejected", "cancelled", "failed"] as const;
export type HistoryState = (typeof HISTORY_STATES)[number];
export type HistoryPeriod = "day" | "week" | "all";

/** A row that has left the board, and its final state. */
function historyState(row: ExternalOrderView): HistoryState | undefined {
  if (laneOf(row) !== undefined || row.status === "pending") return undefined;
  const state = boardState(row);
  if (state === "rejected" || state === "cancelled" || state === "completed" || state === "picked_up")
    return state;
  return "failed";
}

/** When the row reached its final state: its last history entry of that state, else its last change. */
export function endedAt(row: ExternalOrderView, state: HistoryState): string {
  const entry = row.stateHistory.findLast((step) => step.state === state);
  return entry?.at ?? row.updatedAt;
}

export interface HistoryFilter {
  search: string;
  platform?: string;
  state?: HistoryState;
  period: HistoryPeriod;
}

const PERIOD_MS: Record<Exclude<HistoryPeriod, "all">, number> = { day: DAY_MS, week: 7 * DAY_MS };

/** The finished rows that the filter keeps, newest first, with their final state and time. */
export function historyRows(rows: readonly ExternalOrderView[], filter: HistoryFilter, nowMs: number) {
  const since = filter.period === "all" ? -Infinity : nowMs - PERIOD_MS[filter.period];
  return rows
    .flatMap((row) => {
      const state = historyState(row);
      if (!state) return [];
      const at = endedAt(row, state);
      return [{ row, state, at }];
    })
    .filter(
      ({ row, state, at }) =>
        (!filter.platform || row.platform === filter.platform) &&
        (!filter.state || state === filter.state) &&
        Date.parse(at) >= since &&
        matchesSearch(row, filter.search),
    )
    .sort((a, b) => b.at.localeCompare(a.at));
}

/**
 * The earliest last change of an order that the period can show, as the native side reads it: an order ends at
 * or before its last change. Taken to the hour before, so that the read moves once an hour, not with the clock.
 */
export function historyReadSince(period: HistoryPeriod, nowMs: number): string | undefined {
  if (period === "all") return undefined;
  return new Date(Math.floor((nowMs - PERIOD_MS[period]) / HOUR_MS) * HOUR_MS).toISOString();
}

/**
 * `historyRows` of the orders read so far, a page at a time by their last change, newest first: while more
 * remain, only the rows that ended at or after the last change read, since an order not read yet ended at or
 * before it (and comes after those of the same moment).
 */
export function readHistoryRows(
  pages: readonly (readonly ExternalOrderView[])[],
  more: boolean,
  filter: HistoryFilter,
  nowMs: number,
) {
  // An order that changed while the pages were read again may come in two of them: the first is the newer.
  const byId = new Map<string, ExternalOrderView>();
  for (const row of pages.flat()) if (!byId.has(row.id)) byId.set(row.id, row);
  const found = historyRows([...byId.values()], filter, nowMs);
  const last = pages.at(-1)?.at(-1);
  if (!more || !last) return found;
  const unread = Date.parse(last.updatedAt);
  return found.filter(({ at }) => Date.parse(at) >= unread);
}
