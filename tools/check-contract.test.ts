// @vitest-environment node
import { readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";
import { BUILT_FILE, type Contract, partings, RELEASED_FILE } from "./check-contract.ts";

const read = (file: string) => JSON.parse(readFileSync(file, "utf8")) as Contract;
const released = read(RELEASED_FILE);

/** The release's contract, changed as a later build would have it. */
function changed(change: (contract: Contract) => void): Contract {
  const contract = structuredClone(released);
  change(contract);
  return contract;
}

describe("the wire contract against the last release's", () => {
  it("holds for this build", () => {
    expect(partings(released, read(BUILT_FILE))).toEqual([]);
  });

  it("refuses a new key in a record that the last release reads strictly from another device", () => {
    // A supplier's note: the event that saves a supplier reaches every terminal.
    const found = partings(
      released,
      changed(({ records }) => {
        records.Supplier?.keys.push("note");
        records.Supplier?.optional.push("note");
      }),
    );
    expect(found).toHaveLength(1);
    expect(found[0]).toMatch(
      /^The record Supplier gains "note", yet the last release refuses a key that it does not/,
    );
  });

  it("takes a new optional key last in a record that skips what it does not know", () => {
    const lenient = Object.entries(released.records).find(
      ([, record]) => record.travels && !record.refusesUnknown,
    );
    expect(lenient).toBeDefined();
    const [name] = lenient ?? [""];
    const added = changed(({ records }) => {
      records[name]?.keys.push("later");
      records[name]?.optional.push("later");
    });
    expect(partings(released, added)).toEqual([]);

    const inserted = changed(({ records }) => {
      records[name]?.keys.unshift("sooner");
      records[name]?.optional.push("sooner");
    });
    expect(partings(released, inserted)).toEqual([
      expect.stringMatching(/has "sooner" before .*a new key goes after/),
    ]);
  });

  it.each([
    ["a required key", (c: Contract) => c.records.Supplier?.keys.push("note"), /now requires "note"/],
    ["a lost key", (c: Contract) => c.records.Supplier?.keys.splice(2, 1), /no longer has "name"/],
    ["a key left out", (c: Contract) => c.records.Supplier?.omitted.push("name"), /may now leave out "name"/],
    [
      "a command",
      (c: Contract) => delete c.commands["order.open"],
      /command "order.open" is gone: a terminal/,
    ],
    [
      "an event",
      (c: Contract) => delete c.events["order.opened"],
      /event "order.opened" is gone: the log holds/,
    ],
    ["a setting", (c: Contract) => delete c.settings["venue.timezone"], /setting "venue.timezone" is gone/],
    [
      "a setting's form",
      (c: Contract) => (c.settings["venue.timezone"] = "integer"),
      /"venue.timezone" is now read as integer, where the last release reads it as text/,
    ],
  ])("names %s", (_, change, sentence) => {
    expect(partings(released, changed(change)).join("\n")).toMatch(sentence);
  });

  it("follows a payload whose record changed its name but not its wire form", () => {
    const renamed = changed((contract) => {
      const record = contract.records.Supplier;
      if (record) contract.records.SupplierRecord = record;
      delete contract.records.Supplier;
      contract.events["purchasing.supplier_saved"] = "SupplierRecord";
    });
    expect(partings(released, renamed)).toEqual([]);
    const grown = structuredClone(renamed);
    grown.records.SupplierRecord?.keys.push("note");
    grown.records.SupplierRecord?.optional.push("note");
    expect(partings(released, grown)).toEqual([
      expect.stringMatching(
        /^The event "purchasing.supplier_saved", whose payload is SupplierRecord, gains "note"/,
      ),
    ]);
  });
});
