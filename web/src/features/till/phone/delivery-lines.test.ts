import { describe, expect, it } from "vitest";
import {
  type DeliveryLine,
  elsewhereMilli,
  type Goods,
  lineToEdit,
  problemOf,
  type Scanned,
} from "./delivery-lines";

const water: Goods = { id: "w", stockUnitId: "item:b:water", name: "Water", unit: null, packMilli: 6000 };
const BOTH = { lot: true, expiry: true };

function line(key: string, typed: string, lot: string, expiresAt = ""): DeliveryLine {
  return { key, goods: water, arrival: { quantity: { typed, packMilli: 6000 }, lot, expiresAt } };
}

let made = 0;
const newKey = () => `new-${++made}`;
/** The line that a scan or a pick of water opens among `lines`. */
const lineOfWater = (lines: DeliveryLine[], scan: Scanned, fields = BOTH) =>
  lineToEdit(lines, water, scan, fields, newKey);

describe("the phone delivery's lines", () => {
  it("gives a case of another lot its own line and adds a case of the same lot to its line", () => {
    const lines = [line("a", "1", "L1", "2027-01-31")];
    const other = lineOfWater(lines, { packMilli: 6000, batchCode: "L2", expiresOn: "2027-03-31" });
    expect(other.key).not.toBe("a");
    expect(other.arrival).toMatchObject({ quantity: { typed: "1" }, lot: "L2", expiresAt: "2027-03-31" });

    const same = lineOfWater(lines, { packMilli: 6000, batchCode: " L1 ", expiresOn: "2027-09-30" });
    expect(same.key).toBe("a");
    // The line's own best-before stays: a scan fills it only where the line has none.
    expect(same.arrival).toMatchObject({ quantity: { typed: "2" }, lot: "L1", expiresAt: "2027-01-31" });
  });

  it("opens the goods' line on a pick, and ignores what a scan says of fields that are off", () => {
    const lines = [line("a", "3", "L1")];
    expect(lineOfWater(lines, {}).key).toBe("a");
    const fieldsOff = lineOfWater(
      [line("b", "1", "")],
      { batchCode: "L9", expiresOn: "2027-01-31" },
      { lot: false, expiry: false },
    );
    expect(fieldsOff).toMatchObject({ key: "b", arrival: { lot: "", expiresAt: "" } });
  });

  it("holds every lot of an ordered line together to what is outstanding", () => {
    const ordered = { ...water, ordered: { line: {} as never, outstandingMilli: 12000 } };
    const first = { ...line("a", "1", "L1"), goods: ordered };
    const lines = [first, { ...line("b", "1", "L2"), goods: ordered }];
    expect(elsewhereMilli(lines, first)).toBe(6000);
    expect(problemOf(ordered, first.arrival, elsewhereMilli(lines, first))).toBeUndefined();
    const third = { ...line("c", "1", "L3"), goods: ordered };
    expect(problemOf(ordered, third.arrival, elsewhereMilli([...lines, third], third))).toBe(
      "more_than_ordered",
    );
  });
});
