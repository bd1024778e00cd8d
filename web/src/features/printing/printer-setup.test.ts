import { describe, expect, it } from "vitest";
import type { Printer } from "@/domain/printing/printers";
import {
  askedAgo,
  foundPrinters,
  identityText,
  isNarrowFontSet,
  parseUsbId,
  printerFor,
  printerStatus,
  readNetworkAddress,
  readPort,
  statusLabel,
  uniqueName,
} from "./printer-setup";

const configured = (fields: Partial<Printer>): Printer => ({
  id: "a1",
  name: "Bar",
  transport: "network",
  roles: ["receipt"],
  ownerDeviceId: "master",
  paperWidth: "80mm",
  encoding: "ascii",
  cutFeedLines: 4,
  ...fields,
});

describe("the printers attached to this computer", () => {
  const usb = [{ vendorId: 0x04b8, productId: 0x0e15, description: "Receipt Printer" }];
  const queues = [
    { name: "Kitchen", driverName: "Raw Queue", portName: "socket://10.0.0.9", isDefault: true },
    { name: "Office", driverName: "", portName: "", isDefault: false },
  ];
  const texts = { queueDetail: (port: string) => `Print queue · ${port}` };

  it("are keyed and described as the page shows them, and name the printers that already use them", () => {
    const list = [
      configured({ name: "Front", transport: "usb", vendorId: 0x04b8, productId: 0x0e15 }),
      configured({ name: "Pass", transport: "local", address: "KITCHEN" }),
      configured({ name: "Elsewhere", transport: "network", address: "kitchen" }),
    ];
    expect(foundPrinters(usb, queues, list, texts)).toMatchObject([
      { key: "usb:04b8:0e15", detail: "USB · 04b8:0e15", alsoConfigured: ["Front"] },
      {
        key: "local:kitchen",
        detail: "Print queue · socket://10.0.0.9 · Raw Queue",
        queue: "Kitchen",
        isDefault: true,
        alsoConfigured: ["Pass"],
      },
      { key: "local:office", detail: "Print queue · Office", alsoConfigured: [] },
    ]);
  });

  it("become receipt printers named after them, with a number when the name is taken", () => {
    const [found] = foundPrinters(usb, [], [], texts);
    if (!found) throw new Error("nothing found");
    const added = printerFor(found, [configured({ name: "receipt printer" })]);
    expect(added).toMatchObject({
      name: "Receipt Printer 2",
      transport: "usb",
      vendorId: 0x04b8,
      productId: 0x0e15,
      roles: ["receipt"],
      paperWidth: "80mm",
      encoding: "ascii",
    });
    expect(added.id).toMatch(/^[0-9a-f]{8}$/);
    expect(uniqueName("  ", ["Printer", "printer 2"])).toBe("Printer 3");
  });
});

describe("what is typed into a printer's form", () => {
  it.each([
    ["04B8", 1208],
    ["0x0e15", 0x0e15],
    ["xyz", undefined],
    ["12345", undefined],
    ["", undefined],
  ])("reads the USB id %j as %j", (typed, id) => expect(parseUsbId(typed)).toBe(id));

  it("reads an empty port box as 9100, and a port that is no port as none rather than 9100", () => {
    expect([readPort("515"), readPort(" "), readPort("abc"), readPort("70000")]).toEqual([
      515,
      9100,
      undefined,
      undefined,
    ]);
  });
});

describe("a network printer's address as typed", () => {
  it.each([
    ["192.168.1.50", "9100", { host: "192.168.1.50", port: 9100 }],
    [" printer.local ", "", { host: "printer.local", port: 9100 }],
    ["printer.local:9101", "9100", { host: "printer.local", port: 9101 }],
    ["[fe80::1]:9100", "", { host: "fe80::1", port: 9100 }],
    ["fe80::1", "515", { host: "fe80::1", port: 515 }],
    ["kassa-1", "515", { host: "kassa-1", port: 515 }],
  ])("%j on port %j is %j", (host, port, expected) => {
    expect(readNetworkAddress(host, port)).toEqual(expected);
  });

  it.each([
    ["printer.local:abc", "9100", "host", "port_in_host"],
    ["printer.local:70000", "9100", "host", "port_in_host"],
    ["printer.local:", "9100", "host", "port_in_host"],
    ["192.168.1.50 kitchen", "9100", "host", "host_spaces"],
    ["http://192.168.1.50", "9100", "host", "host_not_address"],
    ["192.168.1.50/printer", "9100", "host", "host_not_address"],
    [":9100", "", "host", "host_blank"],
    ["   ", "9100", "host", "host_blank"],
    ["192.168.1.50", "abc", "port", "port_bad"],
    ["192.168.1.50", "0", "port", "port_bad"],
    ["192.168.1.50", "65536", "port", "port_bad"],
  ])("%j on port %j is refused beside the %s: %s", (host, port, field, key) => {
    expect(readNetworkAddress(host, port)).toMatchObject({ problem: { field, key } });
  });
});

describe("a printer's answers", () => {
  it("read as text without the leading underscore and the bytes that do not print", () => {
    expect(identityText([95, 84, 77, 45, 84, 50, 48, 0, 32])).toBe("TM-T20");
    expect(identityText([])).toBe("");
  });

  it.each([
    [[0x12], [0x60], "paper_out"],
    [[0x12], [0x0c], "paper_low"],
    [[0x1a], [0x00], "offline"],
    [[0x32], [0x00], "cover_open"],
    [[0x52], [0x00], "error"],
    [[0x16], [0x00], "ready"],
    [[], [0x60], "offline"],
    [[], [], "none"],
  ])("with status %j and paper %j say %s", (printer, paper, label) => {
    expect(statusLabel(printerStatus(printer, paper))).toBe(label);
  });

  it("warn of a head whose font set carries one script only", () => {
    expect(["Chinese GB18030", "KANJI", "PC437"].map(isNarrowFontSet)).toEqual([true, true, false]);
  });

  it("tell when they were given", () => {
    const at = 1_000_000_000;
    expect([0, 5, 90, 13 * 60].map((minutes) => askedAgo(at, at + minutes * 60_000))).toEqual([
      { key: "asked_just_now" },
      { key: "asked_minutes", count: 5 },
      { key: "asked_hours", count: 1 },
      { key: "asked_long_ago" },
    ]);
  });
});
