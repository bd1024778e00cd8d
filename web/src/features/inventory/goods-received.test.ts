import { describe, expect, it } from "vitest";
import {
  addArrival,
  type DeliveryLine,
  isLineReady,
  lineFaults,
  lineMilli,
  receiveLineOf,
} from "./goods-received";

const ALL = { cost: true, lot: true, expiry: true };

const line = (patch: Partial<DeliveryLine> = {}): DeliveryLine => ({
  key: "a",
  target: { brand: "house", catalogItemId: "cola" },
  name: "Cola",
  unit: "pc",
  packMilli: 24000,
  inPacks: true,
  quantity: "2",
  lot: "",
  expiresAt: "",
  ...patch,
});

describe("a line of a delivery", () => {
  it("sends a pack of 24 at 10.00 as 42 each", () => {
    expect(receiveLineOf(line({ costMinor: 1000 }), ALL)).toEqual({
      brand: "house",
      catalogItemId: "cola",
      qtyMilli: 48000,
      packMilli: 24000,
      packCostMinor: 1000,
      unitCostMinor: 42,
    });
  });

  it("sends a piece's cost, lot and best-before as typed, trimmed, and nothing of a field that is off", () => {
    const loose = line({
      inPacks: false,
      quantity: "2,5",
      costMinor: 120,
      lot: " L7 ",
      expiresAt: "2027-01-31",
    });
    expect(receiveLineOf(loose, ALL)).toEqual({
      brand: "house",
      catalogItemId: "cola",
      qtyMilli: 2500,
      unitCostMinor: 120,
      lot: "L7",
      expiresAt: "2027-01-31",
    });
    expect(receiveLineOf(loose, { cost: false, lot: false, expiry: false })).toEqual({
      brand: "house",
      catalogItemId: "cola",
      qtyMilli: 2500,
    });
  });

  it.each([
    [{ quantity: "1.5" }, "quantity"],
    [{ quantity: "0" }, "quantity"],
    [{ quantity: "2.5000", inPacks: false }, "quantity"],
    [{ quantity: "1e3", inPacks: false }, "quantity"],
    [{ quantity: "-1", inPacks: false }, "quantity"],
    [{ expiresAt: "2027-02-30" }, "expiry"],
    [{ expiresAt: "31.01.2027" }, "expiry"],
    [{ costMinor: -1 }, "cost"],
    [{ quantity: "0,125", inPacks: false, expiresAt: "2028-02-29" }, undefined],
  ])("with %j is held up by its %s box alone", (patch, box) => {
    const faults = lineFaults(line(patch), ALL);
    expect(Object.keys(faults).filter((key) => faults[key as keyof typeof faults])).toEqual(box ? [box] : []);
    expect(isLineReady(line(patch), ALL)).toBe(box === undefined);
  });

  it("counts 2,5 in pieces as 2500 thousandths", () => {
    expect(lineMilli(line({ inPacks: false, quantity: "2,5" }))).toBe(2500);
  });
});

describe("picking and scanning into a delivery", () => {
  const cola = {
    target: { brand: "house", catalogItemId: "cola" },
    name: "Cola",
    unit: "pc",
    packMilli: 24000,
  };

  it("adds one to the line of the same unit, lot and way of counting, and starts another otherwise", () => {
    let lines = addArrival([], { ...cola, inPacks: true }, "1");
    lines = addArrival(lines, { ...cola, inPacks: true }, "2");
    lines = addArrival(lines, { ...cola, inPacks: false, lot: "L1", expiresOn: "2027-03-01" }, "3");
    lines = addArrival(lines, { ...cola, inPacks: false, lot: "L1", expiresOn: "2027-04-01" }, "4");
    lines = addArrival(lines, { ...cola, inPacks: false, lot: "L2" }, "5");
    expect(
      lines.map(({ key, quantity, inPacks, lot, expiresAt }) => [key, quantity, inPacks, lot, expiresAt]),
    ).toEqual([
      ["1", "2", true, "", ""],
      ["3", "2", false, "L1", "2027-03-01"],
      ["5", "1", false, "L2", ""],
    ]);
  });
});
