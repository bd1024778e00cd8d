import { beforeEach, describe, expect, it } from "vitest";
import {
  DAISY,
  outsideLimits,
  readFiscalDevice,
  registeringPath,
} from "@/domain/fiscal-device/configuration";
import type { Event, OrderItemView, OrderView, TenderView } from "@/native/bindings.gen";
import { buildDriver, DaisyDriver, type FiscalDriver } from "./driver";
import {
  type FailureAdvice,
  Fiscaliser,
  type FiscaliserDeps,
  type PendingReceipt,
  receiptCameOut,
  saleLines,
} from "./fiscaliser";
import { COMMANDS } from "./protocol";
import { LOW_PAPER, NO_PAPER, statusBytes, TestDevice } from "./test-device";

const NOW = Date.parse("2026-12-29T12:00:00Z");

const item = (name: string, unitPriceMinor: number, qtyMilli = 1000, extra: Partial<OrderItemView> = {}) =>
  ({
    id: name,
    name,
    unitPriceMinor,
    qtyMilli,
    lineTotalMinor: (unitPriceMinor * qtyMilli) / 1000,
    status: "fired",
    note: null,
    ...extra,
  }) as OrderItemView;

const tender = (extra: Partial<TenderView> = {}) =>
  ({
    id: "t1",
    method: "cash",
    amountMinor: 5000,
    changeMinor: 1000,
    fiscalReceiptRef: null,
    fiscalPath: "daisy",
    ...extra,
  }) as TenderView;

const applied = (eventId: string, payload: Partial<TenderView> = {}, createdAt = NOW - 1000) =>
  ({
    type: "tender.applied",
    eventId,
    orderId: "o1",
    createdAt: new Date(createdAt).toISOString(),
    payload: { tenderId: "t1", method: "cash", fiscalPath: "daisy", ...payload },
  }) as unknown as Event;

let device: TestDevice;
let driver: FiscalDriver;
let order: OrderView;
let pending: PendingReceipt | undefined;
let recorded: [string, string][];
let notices: [string, FailureAdvice][];
let cautions: string[][];
let refuseRecord: boolean;
let fiscaliser: Fiscaliser;

beforeEach(async () => {
  device = new TestDevice();
  driver = new DaisyDriver(device, { port: "/dev/ttyUSB0", operatorPassword: "0000" });
  order = {
    id: "o1",
    items: [item("Khachapuri", 2000), item("Lobiani", 2000)],
    tenders: [tender()],
  } as OrderView;
  pending = undefined;
  recorded = [];
  notices = [];
  cautions = [];
  refuseRecord = false;
  const deps: FiscaliserDeps = {
    readOrder: async () => structuredClone(order),
    recordReference: async (tenderId, reference) => {
      if (refuseRecord) throw new Error("refused");
      recorded.push([tenderId, reference]);
      order.tenders = order.tenders.map((each) =>
        each.id === tenderId ? { ...each, fiscalReceiptRef: reference } : each,
      );
    },
    loadPending: async () => pending,
    savePending: async (note) => {
      pending = note;
    },
    clearPending: async () => {
      pending = undefined;
    },
    notify: (message, advice) => notices.push([message, advice]),
    warn: () => {},
    caution: (codes) => cautions.push(codes),
    now: () => NOW,
  };
  fiscaliser = new Fiscaliser(deps);
  await fiscaliser.use(() => driver);
});

const sales = () =>
  device.written.filter((frame) => frame.command === COMMANDS.sale).map((frame) => frame.data);

describe("automatic receipts", () => {
  it("rings a cash payment with its lines, tenders what was handed over, and records the reference", async () => {
    await fiscaliser.take(applied("e1"));
    expect(sales()).toEqual(["Khachapuri\tA20.00", "Lobiani\tA20.00"]);
    expect(device.written.find((frame) => frame.command === COMMANDS.total)?.data).toBe("\tP50.00");
    expect(recorded).toEqual([["t1", "DT123456/7/42"]]);
    expect(pending).toBeUndefined();
  });

  it("rings the same event once, and nothing for a card, an old event or another path", async () => {
    await fiscaliser.take(applied("e1"));
    await fiscaliser.take(applied("e1"));
    order.tenders = [tender({ id: "t2", method: "card" })];
    await fiscaliser.take(applied("e2", { tenderId: "t2", method: "card" } as never));
    order.tenders = [tender({ id: "t3" })];
    await fiscaliser.take(applied("e3", { tenderId: "t3" } as never, NOW - 11 * 60 * 1000));
    await fiscaliser.take(applied("e4", { tenderId: "t3", fiscalPath: "manual" } as never));
    expect(recorded).toHaveLength(1);
    expect(device.commands().filter((command) => command === COMMANDS.openFiscal)).toHaveLength(1);
  });

  it("rings on low paper and passes the warning on once", async () => {
    device.status = statusBytes(LOW_PAPER);
    await fiscaliser.take(applied("e1"));
    expect(recorded).toHaveLength(1);
    expect(cautions).toEqual([["low_paper"]]);
  });

  it("rings one Total line for a part payment", async () => {
    order.tenders = [tender({ amountMinor: 2500, changeMinor: 0 })];
    await fiscaliser.take(applied("e1"));
    expect(sales()).toEqual(["Total\tA25.00"]);
  });

  it("records no reference for a receipt it cancelled, though the cancel took a document number", async () => {
    device.numbersCancelled = true;
    device.subtotalSkew = 1;
    await fiscaliser.take(applied("e1"));
    expect(recorded).toEqual([]);
    expect(notices).toEqual([["device subtotal 4001 does not match the order total 4000", "ring_by_hand"]]);
    expect(pending).toBeUndefined();
    expect(device.receiptOpen).toBe(false);
  });

  it("leaves the payment standing with the notice when the device refuses", async () => {
    device.status = statusBytes(NO_PAPER);
    await fiscaliser.take(applied("e1"));
    expect(device.commands()).not.toContain(COMMANDS.sale);
    expect(notices).toEqual([["device refused command 0x30: no_paper", "ring_by_hand"]]);
    expect(recorded).toEqual([]);
    expect(pending).toBeUndefined();
  });

  it("says the receipt printed when only its number could not be recorded, and records it at the next connect", async () => {
    refuseRecord = true;
    await fiscaliser.take(applied("e1"));
    expect(notices).toEqual([
      ["the fiscal receipt was printed but its number could not be recorded", "printed"],
    ]);
    expect(device.commands()).not.toContain(COMMANDS.cancelReceipt);
    refuseRecord = false;
    driver = new DaisyDriver(device, { port: "/dev/ttyUSB0", operatorPassword: "0000" });
    await fiscaliser.use(() => driver);
    expect(recorded).toEqual([["t1", "DT123456/7/42"]]);
    expect(device.commands().filter((command) => command === COMMANDS.openFiscal)).toHaveLength(1);
  });
  it("records a receipt whose close answer came back damaged, and asks nobody to ring it again", async () => {
    device.once(COMMANDS.closeFiscal, { lost: "checksum" });
    await fiscaliser.take(applied("e1"));
    expect(recorded).toEqual([["t1", "DT123456/7/42"]]);
    expect(notices).toEqual([]);
    expect(device.receiptOpen).toBe(false);

    device.once(COMMANDS.closeFiscal, { lost: "checksum" });
    refuseRecord = true;
    order.tenders = [tender({ id: "t2" })];
    await fiscaliser.take(applied("e2", { tenderId: "t2" } as never));
    expect(notices).toEqual([
      ["the fiscal receipt was printed but its number could not be recorded", "printed"],
    ]);
  });

  it("asks nobody to ring a receipt whose close was sent when the cable came out, and records it once it is back", async () => {
    device.once(COMMANDS.closeFiscal, { lost: "pulled" });
    await fiscaliser.take(applied("e1"));
    expect(notices).toEqual([["reading from /dev/ttyTEST failed: Input/output error", "maybe_printed"]]);
    expect(pending).toMatchObject({ tenderId: "t1" });
    expect(recorded).toEqual([]);

    device.unplugged = false;
    await fiscaliser.use(() => driver);
    expect(recorded).toEqual([["t1", "DT123456/7/42"]]);
    expect(device.commands().filter((command) => command === COMMANDS.openFiscal)).toHaveLength(1);
  });
});

describe("a driver that could not be built", () => {
  it("tells at each cash payment the device would have rung why it was not, and rings nothing", async () => {
    await fiscaliser.use(() => {
      throw new Error("the fiscal device is not fully configured — missing: Operator password");
    });
    await fiscaliser.take(applied("e1"));
    order.tenders = [tender({ id: "t2", method: "card" })];
    await fiscaliser.take(applied("e2", { tenderId: "t2", method: "card" } as never));
    expect(notices).toEqual([
      ["the fiscal device is not fully configured — missing: Operator password", "ring_by_hand"],
    ]);
    expect(device.written).toEqual([]);
  });

  it("tries again at the next cash payment, so that a password typed since is taken without a change of settings", async () => {
    let password = "";
    await fiscaliser.use(() => {
      if (!password)
        throw new Error("the fiscal device is not fully configured — missing: Operator password");
      return driver;
    });
    await fiscaliser.take(applied("e1"));
    expect(notices).toHaveLength(1);
    password = "0000";
    order.tenders = [tender({ id: "t2" })];
    await fiscaliser.take(applied("e2", { tenderId: "t2" } as never));
    expect(recorded).toEqual([["t2", "DT123456/7/42"]]);
    expect(notices).toHaveLength(1);
  });
});

describe("a note left by a crash", () => {
  it("tells by the count of fiscal receipts whether the receipt came out", () => {
    const note = { tenderId: "t1", orderId: "o1", lastDocument: 40, lastZ: 6, fiscalReceipts: 3 };
    const cases: [
      Partial<PendingReceipt>,
      { lastZNumber: number; fiscalReceipts?: number; lastDocument: number },
      boolean | "unknown",
    ][] = [
      // A cancel, a report or a printout took a number; no legal receipt came out.
      [{}, { lastZNumber: 6, fiscalReceipts: 3, lastDocument: 42 }, false],
      [{}, { lastZNumber: 6, fiscalReceipts: 4, lastDocument: 41 }, true],
      // A Z since the note counts afresh: nothing can be told from the device.
      [{}, { lastZNumber: 7, fiscalReceipts: 0, lastDocument: 43 }, "unknown"],
      // A device that answers no count, and a note from before there was one, go by the document number.
      [{}, { lastZNumber: 6, lastDocument: 41 }, true],
      [
        { lastZ: undefined, fiscalReceipts: undefined },
        { lastZNumber: 6, fiscalReceipts: 3, lastDocument: 40 },
        false,
      ],
    ];
    for (const [change, now, cameOut] of cases)
      expect(receiptCameOut({ ...note, ...change }, now)).toBe(cameOut);
  });

  it("rings a payment whose receipt the engine cancelled just before the crash, though the cancel took a number", async () => {
    // The cancel took document 42 and the window died before it dropped the note.
    device.lastDocument = 42;
    pending = { tenderId: "t1", orderId: "o1", lastDocument: 41, lastZ: 6, fiscalReceipts: 0 };
    await fiscaliser.use(() => driver);
    expect(device.commands()).toContain(COMMANDS.openFiscal);
    expect(recorded).toEqual([["t1", "DT123456/7/43"]]);
    expect(device.fiscalReceipts).toBe(1);
  });

  it("rings and records nothing when a Z ran since the note, and asks the operator to look", async () => {
    pending = { tenderId: "t1", orderId: "o1", lastDocument: 41, lastZ: 5, fiscalReceipts: 2 };
    await fiscaliser.use(() => driver);
    expect(recorded).toEqual([]);
    expect(device.commands()).not.toContain(COMMANDS.openFiscal);
    expect(notices).toEqual([
      ["a fiscal receipt begun before the last Z report may have printed", "check_journal"],
    ]);
    expect(pending).toBeUndefined();
  });

  it("is settled before the close's Z, in turn with the payments", async () => {
    device.receiptOpen = true;
    pending = { tenderId: "t1", orderId: "o1", lastDocument: 41, lastZ: 6, fiscalReceipts: 0 };
    await fiscaliser.settleNow();
    expect(recorded).toEqual([["t1", "DT123456/7/42"]]);
    expect(pending).toBeUndefined();
  });

  it("records a receipt that came out and rings nothing", async () => {
    device.written.length = 0;
    pending = { tenderId: "t1", orderId: "o1", lastDocument: 40 };
    await fiscaliser.use(() => driver);
    expect(recorded).toEqual([["t1", "DT123456/7/41"]]);
    expect(device.commands()).not.toContain(COMMANDS.openFiscal);
  });

  it("cancels a receipt left open and rings the payment once", async () => {
    device.receiptOpen = true;
    pending = { tenderId: "t1", orderId: "o1", lastDocument: 41 };
    await fiscaliser.use(() => driver);
    await fiscaliser.take(applied("e1"));
    const commands = device.commands();
    expect(commands.indexOf(COMMANDS.cancelReceipt)).toBeLessThan(commands.indexOf(COMMANDS.openFiscal));
    expect(commands.filter((command) => command === COMMANDS.openFiscal)).toHaveLength(1);
    expect(recorded).toEqual([["t1", "DT123456/7/42"]]);
    expect(device.receiptOpen).toBe(false);
  });
});

describe("sale lines", () => {
  it("sends a line whose price does not multiply out at its total, and skips voided and comped ones", () => {
    const items = [
      item("Wine", 1500, 2000),
      item("Cheese", 3333, 1500, { lineTotalMinor: 5000 }),
      item("Void", 900, 1000, { status: "voided" }),
      item("Comp", 900, 1000, { status: "comped" }),
    ];
    expect(
      saleLines(items, 8000).map(({ name, unitPriceMinor, quantity }) => [name, unitPriceMinor, quantity]),
    ).toEqual([
      ["Wine", 1500, 2],
      ["Cheese", 5000, 1],
    ]);
    expect(saleLines(items, 7999)).toEqual([]);
  });
});

describe("the driver from the settings", () => {
  const source = (path: string, device: string, password?: string) => ({
    path,
    country: "GE",
    device: readFiscalDevice(device),
    password,
    openPort: () => ({ port: new TestDevice() }),
    labelOf: (key: string) => key.replace("tessaron.fiscal.field_", ""),
  });

  it("counts only by hand and the country's own device as ways of registering sales", () => {
    const cases: [string, string | undefined, string][] = [
      ["manual", undefined, "manual"],
      ["daisy", "GE", "daisy"],
      ["daisy", "ge", "daisy"],
      ["daisy", '"GE"', "daisy"],
      ["daisy", "DE", "none"],
      ["bank_terminal", "GE", "none"],
      ["none", "GE", "none"],
    ];
    for (const [path, country, counted] of cases) expect(registeringPath(path, country)).toBe(counted);
  });

  it("holds a typed operator number to the device's limits, and an empty one to its default", () => {
    const operator = DAISY.fields.find((field) => field.key === "operatorNumber");
    if (!operator) throw new Error("no operator field");
    const cases: [string, boolean][] = [
      ["", false],
      ["1", false],
      ["30", false],
      ["0", true],
      ["31", true],
      ["2.5", true],
    ];
    for (const [typed, outside] of cases) expect(outsideLimits(operator, typed)).toBe(outside);
  });

  it("builds one only for the country's device with a matching driver id", () => {
    const stored = JSON.stringify({ driverId: " daisy ", settings: { port: "/dev/ttyUSB0", baud: 1 } });
    expect(buildDriver(source("daisy", stored, "0000"))).toBeInstanceOf(DaisyDriver);
    expect(buildDriver(source("daisy", JSON.stringify({ driverId: "other" }), "0000"))).toBeUndefined();
    expect(buildDriver(source("manual", stored, "0000"))).toBeUndefined();
    expect(buildDriver({ ...source("daisy", stored, "0000"), country: "DE" })).toBeUndefined();
    expect(readFiscalDevice(stored)).toEqual({
      driverId: "daisy",
      ownerDeviceId: "master",
      settings: { port: "/dev/ttyUSB0" },
    });
  });

  it("names what is missing, and never takes the password from the venue setting", () => {
    const stored = JSON.stringify({ driverId: "daisy", settings: { operatorPassword: "in-the-clear" } });
    expect(() => buildDriver(source("daisy", stored))).toThrow(
      "the fiscal device is not fully configured — missing: port, operator_password",
    );
    const port = JSON.stringify({ driverId: "daisy", settings: { port: "/dev/ttyUSB0" } });
    expect(() => buildDriver(source("daisy", port, "00\n00"))).toThrow(
      "the operator password holds a character the fiscal device cannot take",
    );
  });
});
