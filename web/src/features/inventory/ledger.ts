// A unit's history as its page reads it: the ledger with its running balance, the lots, the selling pace.

import { addDays } from "@/domain/calendar";
import type { StockMovementView, StockSaleView } from "@/native/bindings.gen";

export type LedgerRow =
  | { kind: "movement"; at: string; movement: StockMovementView; balanceMilli?: number }
  | { kind: "sale"; at: string; sale: StockSaleView; balanceMilli?: number };

const ADDS_TO_UNKNOWN = new Set(["receive", "made"]);

/**
 * The balance after one row, from the one before it; unknown until something sets it. A delivery or a batch
 * starts it from nothing, unless older rows were left out: then only a count says what the shelf held.
 */
function balanceAfter(row: LedgerRow, before: number | undefined, cut: boolean): number | undefined {
  if (row.kind === "sale") return before === undefined ? undefined : before - row.sale.soldMilli;
  const { kind, deltaMilli, countedMilli, heldMilli } = row.movement;
  if (kind === "count") return countedMilli === null ? before : countedMilli + (heldMilli ?? 0);
  if (ADDS_TO_UNKNOWN.has(kind) && !cut) return (before ?? 0) + (deltaMilli ?? 0);
  return before === undefined ? undefined : before + (deltaMilli ?? 0);
}

/**
 * Oldest first, a sales row before a movement of the same time, each with the balance after it. `cut` says
 * that the movements are only the newest ones: sales from before the oldest of them are left out too.
 */
export function ledgerOf(movements: StockMovementView[], sales: StockSaleView[], cut = false): LedgerRow[] {
  const since = cut ? movements.at(-1)?.createdAt : undefined;
  const shownSales = since === undefined ? sales : sales.filter(({ lastAt }) => lastAt >= since);
  const rows: LedgerRow[] = [
    ...shownSales.map((sale) => ({ kind: "sale" as const, at: sale.lastAt, sale })),
    ...movements.map((movement) => ({ kind: "movement" as const, at: movement.createdAt, movement })),
  ];
  // Movements come newest first; their ids sort by time where two share a timestamp.
  const order = (row: LedgerRow) => (row.kind === "sale" ? 0 : 1);
  rows.sort((a, b) =>
    a.at !== b.at
      ? a.at < b.at
        ? -1
        : 1
      : order(a) - order(b) ||
        (a.kind === "movement" && b.kind === "movement" ? (a.movement.id < b.movement.id ? -1 : 1) : 0),
  );
  let balance: number | undefined;
  return rows.map((row) => {
    balance = balanceAfter(row, balance, cut);
    return { ...row, balanceMilli: balance };
  });
}

/**
 * A delivery or a batch can be taken back only while nothing has counted the shelf since. `movements` are
 * newest first.
 */
export function isReversible(movement: StockMovementView, movements: StockMovementView[]): boolean {
  if (movement.reversed) return false;
  if (movement.kind === "receive" ? !movement.receiveId : movement.kind !== "made" || !movement.makeId)
    return false;
  const index = movements.indexOf(movement);
  return !movements.slice(0, Math.max(0, index)).some(({ kind }) => kind === "count");
}

const PACE_DAYS = 30;

export interface Pace {
  soldMilli: number;
  perDayMilli: number;
  /** Whole days that what is available lasts at that pace. */
  coverDays?: number;
}

/** Over the 30 days that end on the business date. */
export function paceOf(
  sales: StockSaleView[],
  businessDate: string,
  availableMilli: number | undefined,
): Pace {
  const from = addDays(businessDate, 1 - PACE_DAYS);
  const soldMilli = sales
    .filter(({ businessDate: date }) => date >= from && date <= businessDate)
    .reduce((sum, { soldMilli: sold }) => sum + sold, 0);
  const perDayMilli = Math.round(soldMilli / PACE_DAYS);
  const coverDays =
    availableMilli !== undefined && availableMilli > 0 && perDayMilli > 0
      ? Math.floor(availableMilli / perDayMilli)
      : undefined;
  return { soldMilli, perDayMilli, ...(coverDays !== undefined && { coverDays }) };
}

/** What making `madeMilli` takes of a component, rounded down as the engine rounds it. */
export function consumptionMilli(perBatchMilli: number, madeMilli: number, yieldMilli: number): number {
  const taken =
    (BigInt(perBatchMilli) * BigInt(madeMilli) * 2n + BigInt(yieldMilli)) / (2n * BigInt(yieldMilli));
  return Number(taken);
}
