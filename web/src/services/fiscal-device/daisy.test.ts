import { beforeEach, describe, expect, it } from "vitest";
import {
  DaisyDevice,
  type FiscalPort,
  OperationQueue,
  printedNothing,
  ReceiptPrintedError,
  type Sale,
} from "./daisy";
import { COMMANDS, NAK, SYN } from "./protocol";
import { LOW_PAPER, NO_PAPER, replyFrame, statusBytes, TestDevice } from "./test-device";

let device: TestDevice;
let daisy: DaisyDevice;

beforeEach(() => {
  device = new TestDevice();
  daisy = new DaisyDevice(device, { operator: { number: 1, password: "0000" } });
});

const sale: Sale = {
  lines: [
    { name: "Khachapuri", taxGroup: "A", unitPriceMinor: 2000, quantityMilli: 2000 },
    { name: "Tea", taxGroup: "A", unitPriceMinor: 500, quantityMilli: 1000, note: "lemon" },
  ],
  payment: "P",
  tenderedMinor: 5000,
  expectedTotalMinor: 4500,
};

describe("a transaction", () => {
  it("waits through SYNs and a reply torn across reads", async () => {
    const reply = replyFrame(1, COMMANDS.status, "");
    device.once(COMMANDS.status, { raw: [Uint8Array.of(SYN, SYN), reply.subarray(0, 5), reply.subarray(5)] });
    await expect(daisy.status()).resolves.toMatchObject({ problems: [] });
    expect(device.commands()).toEqual([COMMANDS.status]);
  });

  it("drops a reply of the previous sequence and takes the next", async () => {
    device.once(COMMANDS.lastDocument, {
      raw: [replyFrame(0, COMMANDS.lastDocument, "1"), replyFrame(1, COMMANDS.lastDocument, "2")],
    });
    await expect(daisy.lastDocument()).resolves.toBe(2);
  });

  it("writes the frame again after a NAK and after silence, then gives up after six", async () => {
    device.once(COMMANDS.status, { raw: [Uint8Array.of(NAK)] }, "silent");
    await daisy.status();
    expect(device.written.map((frame) => frame.sequence)).toEqual([1, 1, 1]);

    device.written.length = 0;
    for (let attempt = 0; attempt < 6; attempt++) device.once(COMMANDS.status, "silent");
    await expect(daisy.status()).rejects.toThrow("no answer from the device for command 0x4A");
    expect(device.written).toHaveLength(6);
  });

  it("refuses a bad checksum without writing the frame again", async () => {
    const reply = replyFrame(1, COMMANDS.status, "");
    reply[reply.length - 2] = reply.at(-2) === 0x30 ? 0x31 : 0x30;
    device.once(COMMANDS.status, { raw: [reply] });
    await expect(daisy.status()).rejects.toThrow("checksum mismatch");
    expect(device.written).toHaveLength(1);
    // The next operation starts afresh with the next sequence number.
    await daisy.status();
    expect(device.written[1]?.sequence).toBe(2);
  });

  it("numbers the frames of one line on, whichever driver of that line writes them", async () => {
    // A settings check and a driver rebuilt after a change of the settings talk on the same line.
    const line = new OperationQueue();
    const first = new DaisyDevice(device, { operator: { number: 1, password: "0000" }, queue: line });
    const second = new DaisyDevice(device, { operator: { number: 1, password: "0000" }, queue: line });
    await first.status();
    await second.status();
    await first.status();
    expect(device.written.map((frame) => frame.sequence)).toEqual([1, 2, 3]);
  });

  it("opens the line again at its own speed once a check has opened it at another", async () => {
    // The port speaks at the speed it was opened at last; the device understands only its own 9600.
    let speed = 0;
    const at = (baud: number): FiscalPort => ({
      open: async () => {
        speed = baud;
        await device.open();
      },
      close: async () => {
        speed = 0;
        await device.close();
      },
      write: async (frame) => {
        if (speed === 9600) await device.write(frame);
      },
      read: () => device.read(),
    });
    const line = new OperationQueue();
    const operator = { number: 1, password: "0000" };
    const driver = new DaisyDevice(at(9600), { operator, queue: line });
    const check = new DaisyDevice(at(19200), { operator, queue: line });
    await driver.status();
    await expect(check.status()).rejects.toThrow("no answer from the device for command 0x4A");
    await expect(driver.status()).resolves.toMatchObject({ problems: [] });
    expect(speed).toBe(9600);
    // Between operations of one driver alone the port is not opened again, and the check, done, lets go of the
    // port only while it is still the one that opened it.
    await driver.status();
    await check.close();
    await expect(driver.status()).resolves.toMatchObject({ problems: [] });
    expect(device.opens).toBe(3);
  });

  it("lets the rest of an answer it gave up on not spoil the next one", async () => {
    const reply = replyFrame(1, COMMANDS.status, "");
    device.once(COMMANDS.status, { raw: [reply.subarray(0, 3)] }, ...Array(5).fill("silent"));
    await expect(daisy.status()).rejects.toThrow("no answer from the device for command 0x4A");
    await expect(daisy.status()).resolves.toMatchObject({ problems: [] });
  });

  it("fails on noise and on a line that chatters past the buffer", async () => {
    device.once(COMMANDS.status, { raw: [new TextEncoder().encode("garbage\u0003")] });
    await expect(daisy.status()).rejects.toThrow("unframed bytes from the port");
    device.once(COMMANDS.status, { raw: Array.from({ length: 5 }, () => new Uint8Array(1000).fill(0x41)) });
    await expect(daisy.status()).rejects.toThrow("unframed bytes from the port");
    await expect(daisy.status()).resolves.toBeDefined();
  });

  it("refuses other commands but never a query for a blocking problem", async () => {
    device.status = statusBytes(NO_PAPER);
    await expect(daisy.status()).resolves.toMatchObject({ problems: [{ code: "no_paper", blocking: true }] });
    await expect(daisy.openDrawer()).rejects.toThrow("device refused command 0x6A: no_paper");
    device.status = statusBytes([1, 6]);
    await expect(daisy.status()).rejects.toThrow("device refused command 0x4A: wrong_password");
  });

  it("runs queued operations one after another, also after a failure", async () => {
    device.once(COMMANDS.openDrawer, { status: statusBytes([0, 0]) });
    const results = await Promise.allSettled([daisy.openDrawer(), daisy.lastDocument(), daisy.status()]);
    expect(results.map((result) => result.status)).toEqual(["rejected", "fulfilled", "fulfilled"]);
    expect(device.commands()).toEqual([COMMANDS.openDrawer, COMMANDS.lastDocument, COMMANDS.status]);
    expect(device.opens).toBe(1);
  });
});

describe("connecting", () => {
  it("asks status, diagnostics, constants and tax rates and keeps what they say", async () => {
    const info = await daisy.connect();
    expect(device.commands()).toEqual([
      COMMANDS.status,
      COMMANDS.diagnostics,
      COMMANDS.constants,
      COMMANDS.taxRates,
    ]);
    expect(device.written[1]?.data).toBe("0");
    expect(info.diagnostics).toMatchObject({ firmware: "ONL-01-4.01", country: 8, serial: "DT123456" });
    expect(info.constants).toMatchObject({
      charsPerLine: 32,
      commentLength: 28,
      paymentTypes: 5,
      operators: 20,
    });
    expect(info.taxRatesBp).toEqual([1800, 0, 500, 0]);
  });

  it("takes defaults for missing constants and refuses a short diagnostics reply", async () => {
    device.once(COMMANDS.constants, "0,x");
    expect((await daisy.connect()).constants.commentLength).toBe(28);
    device.once(COMMANDS.diagnostics, "a,b");
    await expect(daisy.connect()).rejects.toThrow("diagnostics reply too short: a,b");
  });
});

describe("a fiscal receipt", () => {
  beforeEach(async () => {
    await daisy.connect();
    device.written.length = 0;
  });

  it("never puts a password that would split the frame or arrive changed on the line", async () => {
    for (const password of ["12\t34", "12\u000334", "pässword"]) {
      const typed = new DaisyDevice(device, { operator: { number: 1, password } });
      await typed.connect();
      device.written.length = 0;
      const failure = await typed.registerSale(sale).catch((error: unknown) => error);
      expect(String(failure)).toContain("the operator password holds a character the device cannot take");
      expect(printedNothing(failure)).toBe(true);
      expect(device.commands()).toEqual([]);
    }
  });

  it("rings the lines, the subtotal, the payment and closes, then reads the numbers", async () => {
    const result = await daisy.registerSale({ ...sale, trailer: ["Table 4"] });
    expect(device.written.map(({ command, data }) => [command, data])).toEqual([
      [COMMANDS.openFiscal, "1,0000"],
      [COMMANDS.sale, "Khachapuri\tA20.00*2"],
      [COMMANDS.sale, "Tea\nlemon\tA5.00"],
      [COMMANDS.printFiscalText, "Table 4"],
      [COMMANDS.subtotal, "11"],
      [COMMANDS.total, "\tP50.00"],
      [COMMANDS.closeFiscal, ""],
      [COMMANDS.lastDocument, ""],
      [COMMANDS.dayInfo, ""],
    ]);
    expect(result).toEqual({
      documentNumber: 42,
      fiscalReceiptCount: 1,
      zNumber: 7,
      subtotalMinor: 4500,
      changeMinor: 500,
      warnings: [],
    });
  });

  it("writes a fractional quantity, a percentage, an adjustment and a correction", async () => {
    await daisy.registerSale({
      lines: [
        { name: "Cheese", taxGroup: "B", unitPriceMinor: 1000, quantityMilli: 2500, percentBp: -1000 },
        { name: "Bread", taxGroup: "B", unitPriceMinor: 300, adjustmentMinor: -50, correction: true },
      ],
      payment: "P",
      tenderedMinor: 0,
    });
    expect(
      device.written.filter((frame) => frame.command === COMMANDS.sale).map((frame) => frame.data),
    ).toEqual(["Cheese\tB10.00*2.500,-10.00", "Bread\tB-3.00$-0.50"]);
    await expect(
      daisy.registerSale({
        ...sale,
        lines: [{ name: "Tea", taxGroup: "A", unitPriceMinor: 1, percentBp: 100, adjustmentMinor: 1 }],
      }),
    ).rejects.toThrow("a sale line may carry a percentage or an amount, never both");
  });

  it("keeps a name's tab and line feed out of the frame", async () => {
    await daisy.registerSale({
      ...sale,
      lines: [{ name: "Wine\tC1.00\n", taxGroup: "A", unitPriceMinor: 4500 }],
    });
    expect(device.written[1]?.data).toBe("Wine C1.00 \tA45.00");
  });

  it("cancels on the device when the subtotal is one unit off", async () => {
    device.subtotalSkew = 1;
    await expect(daisy.registerSale(sale)).rejects.toThrow(
      "device subtotal 4501 does not match the order total 4500",
    );
    expect(device.commands().at(-1)).toBe(COMMANDS.cancelReceipt);
    expect(device.receiptOpen).toBe(false);
  });

  it.each(["F", "E", "I"])("cancels when the device answers the payment with %s", async (code) => {
    device.once(COMMANDS.total, `${code}0.00`);
    await expect(daisy.registerSale(sale)).rejects.toThrow(`the device refused the payment (code ${code})`);
    expect(device.commands().at(-1)).toBe(COMMANDS.cancelReceipt);
  });

  it("refuses to open a receipt without paper, and rings with a warning on low paper", async () => {
    device.status = statusBytes(NO_PAPER);
    await expect(daisy.registerSale(sale)).rejects.toThrow("device refused command 0x30: no_paper");
    expect(device.commands()).toEqual([COMMANDS.openFiscal]);

    device.status = statusBytes(LOW_PAPER);
    const result = await daisy.registerSale(sale);
    expect(result.warnings).toEqual([{ code: "low_paper", blocking: false }]);
  });

  it.each([
    ["a damaged checksum", { lost: "checksum" }],
    ["noise", { lost: "noise" }],
    ["silence", { lost: "silent" }, "silent", "silent", "silent", "silent", "silent"],
  ] as const)(
    "cancels the receipt the device opened when the answer to opening it is %s",
    async (_, ...lost) => {
      device.once(COMMANDS.openFiscal, ...lost);
      await expect(daisy.registerSale(sale)).rejects.toThrow();
      expect(device.commands().at(-1)).toBe(COMMANDS.cancelReceipt);
      expect(device.receiptOpen).toBe(false);
      await expect(daisy.registerSale(sale)).resolves.toMatchObject({ documentNumber: 42 });
    },
  );

  it("cancels a receipt that the device says is open when it refuses to open another", async () => {
    device.receiptOpen = true;
    await expect(daisy.registerSale(sale)).rejects.toThrow("device refused command 0x30: prohibited_in_mode");
    expect(device.commands()).toEqual([COMMANDS.openFiscal, COMMANDS.cancelReceipt]);
    await expect(daisy.registerSale(sale)).resolves.toMatchObject({ documentNumber: 42 });
  });

  it("lets a pulled cable's port go, and cancels the receipt it cut off once the device is back", async () => {
    device.once(COMMANDS.sale, { lost: "pulled" });
    await expect(daisy.registerSale(sale)).rejects.toThrow("reading from /dev/ttyTEST failed");
    expect(device.receiptOpen).toBe(true);
    expect(device.closes).toBe(1);

    device.unplugged = false;
    device.written.length = 0;
    await expect(daisy.registerSale(sale)).resolves.toMatchObject({ documentNumber: 42 });
    expect(device.opens).toBe(2);
    expect(device.commands().slice(0, 3)).toEqual([
      COMMANDS.receiptStatus,
      COMMANDS.cancelReceipt,
      COMMANDS.openFiscal,
    ]);
  });

  it("sends no cancel once the receipt is closed", async () => {
    device.once(COMMANDS.lastDocument, "silent", "silent", "silent", "silent", "silent", "silent");
    const failure = await daisy.registerSale(sale).catch((error: unknown) => error);
    expect(failure).toBeInstanceOf(ReceiptPrintedError);
    expect(device.commands()).not.toContain(COMMANDS.cancelReceipt);
  });

  it("refuses before connecting or without lines", async () => {
    const fresh = new DaisyDevice(device, { operator: { number: 1, password: "0000" } });
    await expect(fresh.registerSale(sale)).rejects.toThrow("connect() must run before the device is driven");
    await expect(daisy.registerSale({ ...sale, lines: [] })).rejects.toThrow(
      "a fiscal receipt needs at least one line",
    );
  });
});

describe("reports and printouts", () => {
  it("runs a Z with reset and an X without", async () => {
    await expect(daisy.dailyReport({ reset: true })).resolves.toEqual({
      closureNumber: 7,
      groupAmountsMinor: [10000, 0],
    });
    await daisy.dailyReport({ reset: false, keepOperatorTotals: true });
    expect(device.written.map((frame) => frame.data)).toEqual(["0", "2N"]);
    device.once(COMMANDS.dailyReport, "");
    await expect(daisy.dailyReport({ reset: true })).rejects.toThrow("daily report reply empty");
  });

  it("waits a long Z out past the usual poll limit", async () => {
    const busy = new DaisyDevice(device, {
      operator: { number: 1, password: "" },
      timings: { polls: 2, longPolls: 20 },
    });
    device.once(COMMANDS.dailyReport, {
      raw: [...Array(5).fill(Uint8Array.of(SYN)), replyFrame(1, COMMANDS.dailyReport, "9,0.00")],
    });
    await expect(busy.dailyReport({ reset: true })).resolves.toMatchObject({ closureNumber: 9 });
    expect(device.written).toHaveLength(1);
  });

  it("closes a non-fiscal printout even when a line fails", async () => {
    device.once(COMMANDS.printNonFiscalText, { status: statusBytes([0, 0]) });
    await expect(daisy.printNonFiscal(["one", Uint8Array.of(0x41)])).rejects.toThrow("0x2A");
    expect(device.commands()).toEqual([
      COMMANDS.openNonFiscal,
      COMMANDS.printNonFiscalText,
      COMMANDS.closeNonFiscal,
    ]);
  });

  it("reads the receipt status and the day's numbers", async () => {
    device.once(COMMANDS.receiptStatus, "1,2,45.00,50.00,5.00");
    await expect(daisy.receiptStatus()).resolves.toEqual({
      open: true,
      items: 2,
      amountMinor: 4500,
      tenderedMinor: 5000,
      remainderMinor: 500,
    });
    await expect(daisy.dayInfo()).resolves.toEqual({
      cashMinor: 10000,
      paymentsMinor: [0, 0],
      lastZNumber: 6,
      nextDocumentNumber: 42,
      fiscalReceipts: 0,
    });
    // A last field that is no count is left out, and the rest still reads.
    device.once(COMMANDS.dayInfo, "1.00,6,42,-");
    await expect(daisy.dayInfo()).resolves.not.toHaveProperty("fiscalReceipts");
    device.once(COMMANDS.dayInfo, "1,2");
    await expect(daisy.dayInfo()).rejects.toThrow("day info reply too short: 1,2");
    device.once(COMMANDS.lastDocument, "x");
    await expect(daisy.lastDocument()).rejects.toThrow('last document: not a number ("x")');
  });
});
