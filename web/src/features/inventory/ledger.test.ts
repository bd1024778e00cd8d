import { describe, expect, it } from "vitest";
import { lotsOf } from "@/domain/stock";
import type { StockMovementView, StockSaleView } from "@/native/bindings.gen";
import { consumptionMilli, isReversible, ledgerOf, paceOf } from "./ledger";

let serial = 0;
const movement = (patch: Partial<StockMovementView>): StockMovementView => ({
  id: `m${String(++serial).padStart(3, "0")}`,
  stockUnitId: "unit:a",
  kind: "receive",
  deltaMilli: null,
  countedMilli: null,
  heldMilli: null,
  packMilli: null,
  makeId: null,
  reason: null,
  note: null,
  reference: null,
  lot: null,
  expiresAt: null,
  unitCostMinor: null,
  receiveId: null,
  reversed: false,
  staffId: "s",
  createdAt: "2026-03-01T10:00:00Z",
  ...patch,
});

const sale = (patch: Partial<StockSaleView>): StockSaleView => ({
  businessDate: "2026-03-01",
  soldMilli: 1000,
  orderCount: 1,
  firstAt: "2026-03-01T10:00:00Z",
  lastAt: "2026-03-01T10:00:00Z",
  ...patch,
});

describe("the ledger of a unit", () => {
  it("runs the balance from a first count with what the kitchen held, through sales and acts", () => {
    const newestFirst = [
      movement({ kind: "adjust", deltaMilli: -2000, createdAt: "2026-03-01T13:00:00Z" }),
      movement({ kind: "receive", deltaMilli: 5000, receiveId: "r1", createdAt: "2026-03-01T12:00:00Z" }),
      movement({ kind: "count", countedMilli: 6000, heldMilli: 1500, createdAt: "2026-03-01T11:00:00Z" }),
      movement({ kind: "adjust", deltaMilli: -1000, createdAt: "2026-03-01T09:00:00Z" }),
    ];
    const sales = [sale({ soldMilli: 500, lastAt: "2026-03-01T12:00:00Z" })];
    const rows = ledgerOf(newestFirst, sales);
    expect(rows.map((row) => [row.kind, row.balanceMilli])).toEqual([
      ["movement", undefined],
      ["movement", 7500],
      ["sale", 7000],
      ["movement", 12000],
      ["movement", 10000],
    ]);
  });

  it("starts a delivery's balance from nothing when nothing was known", () => {
    const rows = ledgerOf(
      [movement({ kind: "receive", deltaMilli: 4000 })],
      [sale({ lastAt: "2026-02-28T10:00:00Z" })],
    );
    expect(rows.map(({ balanceMilli }) => balanceMilli)).toEqual([undefined, 4000]);
  });

  it("knows no balance in a history cut short until a count in it, and leaves out the sales before it", () => {
    const newestFirst = [
      movement({ kind: "receive", deltaMilli: 2000, createdAt: "2026-03-03T10:00:00Z" }),
      movement({ kind: "count", countedMilli: 5000, createdAt: "2026-03-02T10:00:00Z" }),
      movement({ kind: "receive", deltaMilli: 4000, createdAt: "2026-03-01T10:00:00Z" }),
    ];
    const sales = [
      sale({ soldMilli: 1000, lastAt: "2026-03-02T12:00:00Z" }),
      sale({ soldMilli: 9000, lastAt: "2026-02-20T12:00:00Z" }),
    ];
    const rows = ledgerOf(newestFirst, sales, true);
    expect(rows.map((row) => [row.kind, row.balanceMilli])).toEqual([
      ["movement", undefined],
      ["movement", 5000],
      ["sale", 4000],
      ["movement", 6000],
    ]);
    // The whole history starts the first delivery from nothing.
    expect(ledgerOf(newestFirst, sales).map(({ balanceMilli }) => balanceMilli)).toEqual([
      undefined,
      4000,
      5000,
      4000,
      6000,
    ]);
  });

  it("offers to take back a delivery or a batch only while no count has followed it", () => {
    const batch = movement({ kind: "made", makeId: "b1", deltaMilli: 1000 });
    const counted = movement({ kind: "count", countedMilli: 3000 });
    const early = movement({ kind: "receive", receiveId: "r0", deltaMilli: 2000 });
    const newestFirst = [batch, counted, early];
    expect(isReversible(batch, newestFirst)).toBe(true);
    expect(isReversible(early, newestFirst)).toBe(false);
    expect(isReversible({ ...batch, reversed: true }, [{ ...batch, reversed: true }])).toBe(false);
    const noId = movement({ kind: "receive", deltaMilli: 1 });
    expect(isReversible(noId, [noId])).toBe(false);
  });
});

describe("the lots of a unit", () => {
  it("takes what is gone from the oldest lot first", () => {
    const newestFirst = [
      movement({ kind: "receive", deltaMilli: 5000, lot: "B" }),
      movement({ kind: "receive", deltaMilli: 4000, lot: "gone", reversed: true }),
      movement({ kind: "receive", deltaMilli: 10000, lot: "A" }),
    ];
    expect(lotsOf(newestFirst, 7000).map(({ movement: { lot }, leftMilli }) => [lot, leftMilli])).toEqual([
      ["A", 2000],
      ["B", 5000],
    ]);
    expect(lotsOf(newestFirst, null).map(({ leftMilli }) => leftMilli)).toEqual([undefined, undefined]);
    expect(lotsOf(newestFirst, 20000).map(({ leftMilli }) => leftMilli)).toEqual([10000, 5000]);
  });
});

describe("the selling pace", () => {
  it("counts the 30 days that end on the business date", () => {
    const sales = [
      sale({ businessDate: "2026-03-30", soldMilli: 20000 }),
      sale({ businessDate: "2026-03-01", soldMilli: 10000 }),
      sale({ businessDate: "2026-02-28", soldMilli: 99000 }),
    ];
    expect(paceOf(sales, "2026-03-30", 5000)).toEqual({ soldMilli: 30000, perDayMilli: 1000, coverDays: 5 });
    expect(paceOf([sale({ businessDate: "2026-03-30", soldMilli: 10 })], "2026-03-30", 5000)).toEqual({
      soldMilli: 10,
      perDayMilli: 0,
    });
  });
});

it("takes of each ingredient what the engine takes, rounded down", () => {
  expect(consumptionMilli(600, 2500, 1000)).toBe(1500);
  expect(consumptionMilli(333, 1000, 3000)).toBe(111);
  expect(consumptionMilli(1, 1, 3)).toBe(0);
});
