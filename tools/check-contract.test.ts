// @vitest-environment node
import { readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";
import { BUILT_FILE, type Contract, partings, RELEASED_FILE, type WireRecord } from "./check-contract.ts";

const read = (file: string) => JSON.parse(readFileSync(file, "utf8")) as Contract;
const released = read(RELEASED_FILE);
const built = read(BUILT_FILE);

/** The release's contract, changed as a later build would have it. */
function changed(change: (contract: Contract) => void, from: Contract = released): Contract {
  const contract = structuredClone(from);
  change(contract);
  return contract;
}

const record = (contract: Contract, name: string) => contract.records[name] as WireRecord;

/** Adds a key last, as `optional` (read without it and left out by the writer) or required. */
function addKey(contract: Contract, name: string, key: string, type: string, optional = true) {
  const target = record(contract, name);
  target.keys[key] = type;
  if (optional) {
    target.optional.push(key);
    target.omitted.push(key);
  }
}

/** Gives a record, an enumeration or a union another C++ name, everywhere that the contract names it. */
function rename(contract: Contract, from: string, to: string) {
  const named = new RegExp(
    `(?<![^[\\]{}?, ])${from.replace(/[.*+?^${}()|[\]\\]/g, "\\$&")}(?![^[\\]{}?, ])`,
    "g",
  );
  const retype = (table: Record<string, string>) => {
    for (const [key, type] of Object.entries(table)) table[key] = type.replace(named, to);
  };
  for (const table of [contract.records, contract.enumerations, contract.unions] as Record<
    string,
    unknown
  >[]) {
    if (table[from] !== undefined) {
      table[to] = table[from];
      delete table[from];
    }
  }
  [contract.messages, contract.commands, contract.events, contract.settings].forEach(retype);
  for (const each of Object.values(contract.records)) {
    retype(each.keys);
    if (each.readAs === from) each.readAs = to;
  }
  for (const each of Object.values(contract.unions)) {
    if (Array.isArray(each.alternatives))
      each.alternatives = each.alternatives.map((type) => type.replace(named, to));
    else retype(each.alternatives);
  }
}

describe("the wire contract against the last release's", () => {
  it("holds for this build", () => {
    expect(partings(released, built)).toEqual([]);
  });

  it("refuses a new key in a record that the last release reads strictly from another device", () => {
    // A supplier's note: the event that saves a supplier reaches every terminal.
    const found = partings(
      released,
      changed((contract) => addKey(contract, "Supplier", "note", "text?")),
    );
    expect(found).toEqual([
      expect.stringMatching(
        /^The record Supplier, reached from the command "purchasing.supplier_save" at "supplier", gains "note", yet the last release refuses a key that it does not know/,
      ),
    ]);
  });

  it("takes a new optional key last in a record that skips what it does not know", () => {
    // The hello of a device: the master's stream reads it leniently.
    expect(record(released, "ClientHello").refusesUnknown).toBe(false);
    const added = changed((contract) => addKey(contract, "ClientHello", "later", "text?"));
    expect(partings(released, added)).toEqual([]);

    const inserted = changed((contract) => {
      const hello = record(contract, "ClientHello");
      hello.keys = { sooner: "text?", ...hello.keys };
      hello.optional.push("sooner");
    });
    expect(partings(released, inserted)).toEqual([
      expect.stringMatching(/ClientHello.* has "sooner" before .*a new key goes after/),
    ]);
  });

  it.each([
    [
      "a new required key",
      (c: Contract) => addKey(c, "ClientHello", "later", "text", false),
      /now requires "later"/,
    ],
    [
      "an optional key made required",
      (c: Contract) => {
        const supplier = record(c, "Supplier");
        supplier.optional = supplier.optional.filter((key) => key !== "identifiers");
      },
      /Supplier, reached from .* now requires "identifiers", which a device on the last release may leave out/,
    ],
    ["a lost key", (c: Contract) => delete record(c, "Supplier").keys.name, /no longer has "name"/],
    [
      "a key left out",
      (c: Contract) => record(c, "Supplier").omitted.push("name"),
      /may now leave out "name"/,
    ],
    [
      "a record made strict that drops a key older devices send",
      (c: Contract) => {
        const hello = record(c, "ClientHello");
        hello.refusesUnknown = true;
        delete hello.keys.staffId;
        hello.optional = hello.optional.filter((key) => key !== "staffId");
      },
      /The record ClientHello, reached from the message "stream.client_hello", refuses "staffId", which a device on the last release still sends/,
    ],
    [
      "a key of another type",
      (c: Contract) => (record(c, "Supplier").keys.phone = "integer"),
      /^The key "phone" of the record Supplier, reached from .*, is now an integer, where the last release has text: a device/,
    ],
    [
      "a key of another record",
      (c: Contract) => (record(c, "Supplier").keys.identifiers = "text[]"),
      /"identifiers" of the record Supplier, .* is now a list of text, where the last release has a list of records SupplierIdentifier/,
    ],
    [
      "a key that may now be null",
      (c: Contract) => (record(c, "Supplier").keys.phone = "text?"),
      /^The key "phone" of the record Supplier, .* may now be null, which the last release refuses/,
    ],
    [
      "an enumeration's word removed",
      (c: Contract) => {
        const reasons = c.enumerations.AdjustReason;
        if (reasons) reasons.words = reasons.words.filter((word) => word !== "theft");
      },
      /The enumeration AdjustReason, reached from the command "inventory.adjust" at "reason", no longer has "theft", which a device on the last release still writes/,
    ],
    [
      "an enumeration's word added",
      (c: Contract) => c.enumerations.AdjustReason?.words.push("spoiled"),
      /The enumeration AdjustReason, .* gains "spoiled", yet the last release refuses a word that it does not know/,
    ],
    [
      "a union's alternative added",
      (c: Contract) => {
        const frame = c.unions.MasterFrame?.alternatives;
        if (frame && !Array.isArray(frame)) frame.goodbye = "Heartbeat";
      },
      /The union MasterFrame, reached from the message "stream.master_frame", gains the alternative "goodbye"/,
    ],
    [
      "a message",
      (c: Contract) => {
        delete c.messages["pairing.request"];
        delete c.records.PairRequest;
      },
      /The message "pairing.request" is gone: a device on the last release still sends or awaits it/,
    ],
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

  it("takes a word where the last release leaves out a value that it does not read", () => {
    // A table's shape on the floor plan, which a till of the last release draws as a plain table.
    expect(record(released, "FloorTable").lenient).toContain("shape");
    const grow = (contract: Contract) => contract.enumerations.TableShape?.words.push("hexagon");
    expect(partings(released, changed(grow))).toEqual([]);

    const strictly = changed((contract) => {
      record(contract, "FloorTable").lenient = [];
    });
    expect(partings(strictly, changed(grow, strictly))).toEqual([
      expect.stringMatching(
        /^The enumeration TableShape, reached from the setting "tables" at "shape", gains "hexagon"/,
      ),
    ]);
  });

  it("follows a record that changed its C++ name to its old self", () => {
    const renamed = changed((contract) => rename(contract, "Supplier", "SupplierRecord"));
    expect(partings(released, renamed)).toEqual([]);
    const grown = changed((contract) => addKey(contract, "SupplierRecord", "note", "text?"), renamed);
    expect(partings(released, grown)).toEqual([
      expect.stringMatching(
        /^The record SupplierRecord \(Supplier in the last release\), reached from the command "purchasing.supplier_save" at "supplier", gains "note"/,
      ),
    ]);

    // A record held by other records, the approval of a manager.
    const approval = changed((contract) => {
      rename(contract, "Approval", "ManagerApproval");
      addKey(contract, "ManagerApproval", "reason", "text?");
    });
    expect(partings(released, approval)).toEqual([
      expect.stringMatching(
        /^The record ManagerApproval \(Approval in the last release\), reached from the command "[a-z_.]+" at "approval", gains "reason"/,
      ),
    ]);
  });

  it("names a record that shares its C++ name with another by the place where it is first met", () => {
    const names = [
      ...Object.keys(built.records),
      ...Object.keys(built.enumerations),
      ...Object.keys(built.unions),
    ];
    expect(names.filter((name) => name.endsWith("_"))).toEqual([]);
    const shared = names.filter((name) => name.includes("@"));
    expect(shared).toContain("KioskPauseChangedPayload@event:kiosk.paused");
    expect(shared).toContain("KioskPauseChangedPayload@event:kiosk.resumed");
    for (const name of shared) expect(name).toMatch(/^[A-Za-z]+@(message|command|event|setting|call):[a-z]/);
  });
});
