import { describe, expect, it } from "vitest";
import type { BoardOrder } from "@/domain/external-order/board-order";
import {
  followedPicking,
  packMore,
  pickingKey,
  scanOutcome,
  toggleUnavailable,
  weighLine,
} from "./packing-panel";

const order = {
  items: [
    { externalId: "milk", name: "Milk", quantity: 2, gtin: "4740012345678", modifiers: [] },
    { externalId: "oat", name: "Oat milk", quantity: 1, gtin: "4740012345678", modifiers: [] },
  ],
} as unknown as BoardOrder;
const empty = { packed: [], unavailable: [], replacements: [] };

describe("packing by scan", () => {
  it("packs the first line of the code that still wants some, and says why otherwise", () => {
    expect(scanOutcome(order, empty, "1234567")).toEqual({ warning: "too_short" });
    expect(scanOutcome(order, empty, "4740012345678")).toEqual({ packs: "milk" });
    const milkDone = packMore(empty, order, "milk", 5);
    expect(milkDone.packed).toEqual([{ externalId: "milk", count: 2 }]);
    expect(scanOutcome(order, milkDone, "4740012345678")).toEqual({ packs: "oat" });
    const allDone = packMore(milkDone, order, "oat", 1);
    expect(scanOutcome(order, allDone, "4740012345678")).toEqual({ warning: "fully_packed", name: "Milk" });
    expect(scanOutcome(order, allDone, "9999999999999")).toEqual({ warning: "not_in_order" });
  });

  it("empties a line marked unavailable and drops its replacement when it is there again", () => {
    const packed = packMore(empty, order, "milk", 1);
    const gone = toggleUnavailable(
      {
        ...packed,
        replacements: [{ forExternalId: "milk", sku: "x", name: "X", qty: 1, unitPriceMinor: 1 }],
      },
      "milk",
    );
    expect(gone.packed).toEqual([]);
    expect(gone.unavailable).toEqual(["milk"]);
    const back = toggleUnavailable(gone, "milk");
    expect([back.unavailable, back.replacements]).toEqual([[], []]);
  });
});

describe("weighing", () => {
  it("packs a weighed line whole at its weight, and takes it back from the unavailable", () => {
    const picking = { packed: [], unavailable: ["gouda"], replacements: [] };
    expect(weighLine(picking, "gouda", 1, 312_000)).toEqual({
      packed: [{ externalId: "gouda", count: 1, qtyMilli: 312_000 }],
      unavailable: [],
      replacements: [],
    });
  });
});

describe("an open dialog and the row", () => {
  const one = packMore(empty, order, "milk", 1);
  const two = packMore(one, order, "milk", 1);
  const three = packMore(two, order, "oat", 1);

  it("keeps what was scanned here while the row still echoes an earlier send, and takes another device's", () => {
    const sent = [pickingKey(one), pickingKey(two), pickingKey(three)];
    // The row catches up on the first scan while two more are on their way: nothing is lost.
    expect(followedPicking(three, sent, one)).toBeUndefined();
    expect(followedPicking(three, sent, three)).toBeUndefined();
    expect(followedPicking(three, sent, null)).toBeUndefined();
    // Another device marked the oat milk missing.
    const elsewhere = toggleUnavailable(two, "oat");
    expect(followedPicking(three, sent, elsewhere)).toEqual(elsewhere);
  });

  it("tells the engine's copy of a picking from this one's by content, not by order or empty keys", () => {
    const stored = {
      packed: [
        { externalId: "oat", count: 1, qtyMilli: null },
        { externalId: "milk", count: 2 },
      ],
      unavailable: [],
      replacements: [],
    };
    expect(pickingKey(stored)).toBe(pickingKey(three));
    expect(followedPicking(three, [], stored)).toBeUndefined();
    // A replacement of a line that is there does not count, as it is never sent.
    const spare = { forExternalId: "milk", sku: "x", name: "X", qty: 1, unitPriceMinor: 1 };
    expect(pickingKey({ ...three, replacements: [spare] })).toBe(pickingKey(three));
  });
});
