import { describe, expect, it } from "vitest";
import type { DeviceView } from "@/native/bindings.gen";
import {
  buildReport,
  catalogBucket,
  enqueue,
  type ReportFacts,
  readQueue,
  staffBucket,
  type UsageReport,
  usageSharing,
} from "./report";

const device = (id: string, active: boolean) => ({ id, active, role: "terminal" }) as DeviceView;

const FACTS: ReportFacts = {
  identity: {
    installId: "0f8c6d1a-3b2e-4c5d-9e7f-a1b2c3d4e5f6",
    createdAt: "2026-03-01T09:30:00Z",
    os: "linux",
    arch: "x86_64",
  },
  activity: "active",
  sizes: { catalogItems: 49, staff: 6 },
  appVersion: "0.4.1",
  skin: "tessaron",
  channel: "tessaron-stable",
  uiLanguage: "en",
  osLanguage: " en-GB ",
  country: '"ge "',
  timezone: '" Asia/Tbilisi "',
  currency: "gel",
  fiscalPath: '"manual"',
  adapter: "standalone",
  modulesOn: ["floor", "devices", "floor", "cameras"],
  devices: [device("master", true), device("till-1", true), device("old", false)],
  printerTransport: "usb",
};

describe("the usage report", () => {
  it("holds exactly its keys, in order, and the figures in their plain forms", () => {
    const report = buildReport(FACTS, new Date("2026-03-14T12:00:00Z"));
    expect(report).toEqual({
      v: 1,
      installId: "0f8c6d1a-3b2e-4c5d-9e7f-a1b2c3d4e5f6",
      sentAt: "2026-03-14T12:00:00.000Z",
      appVersion: "0.4.1",
      skin: "tessaron",
      channel: "tessaron-stable",
      os: "linux",
      arch: "x86_64",
      country: "GE",
      timezone: "Asia/Tbilisi",
      currency: "GEL",
      uiLanguage: "en",
      osLanguage: "en-GB",
      adapter: "standalone",
      fiscal: "none",
      plugins: ["cameras", "devices", "floor"],
      devices: 2,
      installAgeDays: 13,
      activity: "active",
      catalogSize: "1-49",
      staffSize: "6-15",
      printer: "usb",
    } satisfies UsageReport);
    expect(Object.keys(report).join()).toBe(
      "v,installId,sentAt,appVersion,skin,channel,os,arch,country,timezone,currency,uiLanguage,osLanguage," +
        "adapter,fiscal,plugins,devices,installAgeDays,activity,catalogSize,staffSize,printer",
    );
  });

  it.each([
    ["Georgia", "country", null],
    ["", "country", null],
    [null, "currency", null],
    ['"US$"', "currency", null],
    ['"fiscal/ge-serial"', "fiscalPath", "fiscal/ge-serial"],
    ['"bank_terminal"', "fiscalPath", "none"],
    ["   ", "timezone", null],
  ] as const)("reads %j of %s", (stored, key, expected) => {
    const report = buildReport({ ...FACTS, [key]: stored }, new Date("2026-03-14T12:00:00Z"));
    const field = key === "fiscalPath" ? "fiscal" : key;
    expect(report[field]).toBe(expected);
  });

  it("counts the master once among the active devices, and never fewer than one", () => {
    const now = new Date("2026-03-14T12:00:00Z");
    expect(buildReport({ ...FACTS, devices: [device("master", true)] }, now).devices).toBe(1);
    expect(buildReport({ ...FACTS, devices: [] }, now).devices).toBe(1);
    expect(buildReport({ ...FACTS, devices: undefined }, now).devices).toBe(1);
  });

  it("buckets counts at their edges, and counts sizes that could not be read as none", () => {
    expect([0, 1, 49, 50, 299, 300, 999, 1000].map(catalogBucket)).toEqual([
      "0",
      "1-49",
      "1-49",
      "50-299",
      "50-299",
      "300-999",
      "300-999",
      "1000+",
    ]);
    expect([0, 1, 2, 5, 6, 15, 16].map(staffBucket)).toEqual(["0", "1", "2-5", "2-5", "6-15", "6-15", "16+"]);
    const report = buildReport({ ...FACTS, sizes: undefined }, new Date());
    expect([report.catalogSize, report.staffSize]).toEqual(["0", "0"]);
  });

  it("judges the install's age in whole days, 0 when unreadable or in the future", () => {
    const age = (createdAt: string, now: string) =>
      buildReport({ ...FACTS, identity: { ...FACTS.identity, createdAt } }, new Date(now)).installAgeDays;
    expect(age("2026-03-01T09:30:00Z", "2026-03-02T09:29:59Z")).toBe(0);
    expect(age("2026-03-01T09:30:00Z", "2026-03-02T09:30:00Z")).toBe(1);
    expect(age("yesterday", "2026-03-02T09:30:00Z")).toBe(0);
    expect(age("2026-04-01T00:00:00Z", "2026-03-02T09:30:00Z")).toBe(0);
  });
});

describe("the switch", () => {
  it.each([
    [null, true],
    ["", true],
    ["  ", true],
    ["true", true],
    ["false", false],
    [" false ", false],
    ["0", true],
    ['"false"', true],
    ["False", true],
    ["{}", true],
  ])("reads %j as on: %s", (stored, on) => expect(usageSharing.parse(stored ?? undefined)).toBe(on));
});

describe("the queue", () => {
  const on = (day: string, time = "12:00:00.000Z") => buildReport(FACTS, new Date(`2026-03-${day}T${time}`));

  it("keeps one report a day, the later of the day's runs", () => {
    const morning = on("10", "08:00:00.000Z");
    const evening = on("10", "20:00:00.000Z");
    expect(enqueue([on("09"), morning], evening)).toEqual([on("09"), evening]);
  });

  it("puts back the order of a stored report's keys, and drops what is no report", () => {
    const report = on("10");
    const sorted = Object.fromEntries(Object.entries(report).sort(([a], [b]) => (a < b ? -1 : 1)));
    expect(JSON.stringify(readQueue([sorted, "x", null, { v: 1 }])[0])).toBe(JSON.stringify(report));
    expect(readQueue([sorted, "x", null, { v: 1 }])).toHaveLength(1);
  });

  it("keeps the seven newest of eight days offline, oldest first", () => {
    let queue: UsageReport[] = [];
    for (const day of ["01", "02", "03", "04", "05", "06", "07", "08"]) queue = enqueue(queue, on(day));
    expect(queue.map((report) => report.sentAt.slice(8, 10))).toEqual([
      "02",
      "03",
      "04",
      "05",
      "06",
      "07",
      "08",
    ]);
  });
});
