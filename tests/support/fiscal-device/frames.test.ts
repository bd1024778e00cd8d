// @vitest-environment node
import { constants, openSync, writeSync } from "node:fs";
import { ReadStream } from "node:tty";
import { afterEach, expect, test } from "vitest";
import { amountText, readAmount, replyFrame, requestFrame, statusBytes } from "./frames.ts";
import { type Fault, type FiscalDevice, startFiscalDevice } from "./index.ts";

const spaced = (bytes: Uint8Array) =>
  Buffer.from(bytes)
    .toString("hex")
    .toUpperCase()
    .replace(/(..)(?!$)/g, "$1 ");

test("frames are the protocol's bytes, with checksums worked out by hand", () => {
  const cases: [Buffer, string][] = [
    // 24 + 21 + 4A + 05 = 0094
    [requestFrame(1, 0x4a), "01 24 21 4A 05 30 30 39 34 03"],
    // 2A + 22 + 30 + "1,0000" (31 2C 30 30 30 30) + 05 = 019E: the nibble E is 3E
    [requestFrame(2, 0x30, Buffer.from("1,0000")), "01 2A 22 30 31 2C 30 30 30 30 05 30 31 39 3E 03"],
    // The last sequence number and the first after it: 24 + 7F + 4A + 05 = 00F2, 24 + 20 + 4A + 05 = 0093
    [requestFrame(95, 0x4a), "01 24 7F 4A 05 30 30 3F 32 03"],
    [requestFrame(0, 0x4a), "01 24 20 4A 05 30 30 39 33 03"],
    // A reply counts its status too: 2B + 21 + 4A + 04 + 6 × 80 + 05 = 039F
    [
      replyFrame(1, 0x4a, Buffer.alloc(0), statusBytes({})),
      "01 2B 21 4A 04 80 80 80 80 80 80 05 30 33 39 3F 03",
    ],
  ];
  for (const [frame, bytes] of cases) expect(spaced(frame)).toBe(bytes);

  expect(
    spaced(
      statusBytes({
        noPaper: true,
        lowPaper: true,
        wrongPassword: true,
        errorNumber: 0x85,
        fiscalized: true,
      }),
    ),
  ).toBe("80 C0 83 85 80 88");
  expect([amountText(1234), amountText(5), amountText(-5), amountText(12345678)]).toEqual([
    "12.34",
    "0.05",
    "-0.05",
    "123456.78",
  ]);
  expect(["50.00", "0.05", "123456.78", "1234567.89", "1.234", "12,00", ""].map(readAmount)).toEqual([
    5000,
    5,
    12345678,
    null,
    null,
    null,
    null,
  ]);
});

/** The till's end of the line, read and written as the native port would. */
class Till {
  private readonly descriptor: number;
  private readonly stream: ReadStream;
  private received = Buffer.alloc(0);

  constructor(path: string) {
    this.descriptor = openSync(path, constants.O_RDWR | constants.O_NOCTTY | constants.O_NONBLOCK);
    this.stream = new ReadStream(this.descriptor);
    this.stream.setRawMode(true);
    this.stream.on("data", (bytes: Buffer) => {
      this.received = Buffer.concat([this.received, bytes]);
    });
  }

  /** Writes a frame and answers what came back up to a frame's end or a NAK, SYNs included. */
  async ask(frame: Buffer) {
    writeSync(this.descriptor, frame);
    const deadline = Date.now() + 10_000;
    while (!this.received.includes(0x03) && !this.received.includes(0x15)) {
      if (Date.now() > deadline) throw new Error(`no answer, only ${spaced(this.received)}`);
      await new Promise((resolve) => setTimeout(resolve, 10));
    }
    const answer = this.received;
    this.received = Buffer.alloc(0);
    return answer;
  }

  /** Writes a frame and answers everything that came back within `ms`. */
  async exchange(frame: Buffer, ms = 400) {
    this.received = Buffer.alloc(0);
    writeSync(this.descriptor, frame);
    await new Promise((resolve) => setTimeout(resolve, ms));
    return spaced(this.received);
  }

  close() {
    this.stream.destroy();
  }
}

/** What a healthy device reports with no receipt open. */
const STANDING = {
  printAllowed: true,
  fiscalMemoryReady: true,
  mrcProgrammed: true,
  taxRatesProgrammed: true,
  fiscalized: true,
};

let device: FiscalDevice | undefined;
afterEach(async () => {
  await device?.stop();
});

test("the device answers on its line, refuses what it cannot read, and keeps a receipt across a reconnection", async () => {
  device = await startFiscalDevice({ busyMs: 300 });
  let till = new Till(device.path);

  // Bit 6 of byte 2 (printing allowed) and bits 6 to 3 of byte 5 (memory ready, programmed, fiscalized):
  // 2B + 21 + 4A + 04 + 80 + 80 + C0 + 80 + 80 + F8 + 05 = 0457.
  expect(spaced(await till.ask(requestFrame(1, 0x4a)))).toBe(
    "01 2B 21 4A 04 80 80 C0 80 80 F8 05 30 34 35 37 03",
  );
  const damaged = requestFrame(2, 0x4a);
  damaged[damaged.length - 2] = 0x36; // 0095 would end in 35
  expect(spaced(await till.ask(damaged))).toBe("15");

  const opened = await till.ask(requestFrame(2, 0x30, Buffer.from("1,0000")));
  expect(opened[7]).toBe(0xc8); // Status byte 2: a fiscal receipt is open.
  // Written again after a lost answer, the same frame gets the same reply and opens nothing twice.
  expect(await till.ask(requestFrame(2, 0x30, Buffer.from("1,0000")))).toEqual(opened);
  expect(device.log.filter((entry) => entry.kind === "repeat")).toHaveLength(1);

  till.close();
  device.unplug();
  await device.plug();
  till = new Till(device.path);
  expect(device.receipt?.operator).toBe(1);
  const refused = await till.ask(requestFrame(1, 0x30, Buffer.from("1,0000")));
  expect(refused[6]).toBe(0x82); // Status byte 1: not in this mode, a receipt is open already.

  await till.ask(requestFrame(2, 0x82));
  expect(device.receipt).toBeNull();
  expect(device.documents).toMatchObject([{ kind: "cancelled", number: 121 }]);

  // A Z report keeps the device busy: SYNs come first, then the closure number.
  const z = await till.ask(requestFrame(3, 0x45, Buffer.from("0")));
  expect(z.subarray(0, 2)).toEqual(Buffer.from([0x16, 0x16]));
  expect(z.subarray(z.indexOf(0x01) + 4, z.indexOf(0x04)).toString()).toBe("42,0.00,0.00,0.00,0.00");
  till.close();
});

test("each fault happens to one reply, and the device acts on each frame once", async () => {
  device = await startFiscalDevice();
  const till = new Till(device.path);
  const status = (sequence: number) =>
    spaced(replyFrame(sequence, 0x4a, Buffer.alloc(0), statusBytes(STANDING)));
  const cases: [Fault, (sequence: number) => string][] = [
    ["torn", status],
    ["syn", (sequence) => `16 16 ${status(sequence)}`],
    ["noise", (sequence) => `7E 21 7E 03 ${status(sequence)}`],
    ["staleSequence", (sequence) => `${status(sequence - 1)} ${status(sequence)}`],
    [
      "badChecksum",
      (sequence) => status(sequence).replace(/3(.) 03$/, (_, digit) => `3${digit === "0" ? 1 : 0} 03`),
    ],
    ["nak", () => "15"],
    ["noAnswer", () => ""],
  ];
  for (const [index, [fault, expected]] of cases.entries()) {
    const sequence = index + 2;
    await till.exchange(requestFrame(sequence - 1, 0x4a), 60);
    device.fault(fault);
    expect(await till.exchange(requestFrame(sequence, 0x4a)), fault).toBe(expected(sequence));
  }
  expect(device.log.filter((entry) => entry.kind === "torn")).toHaveLength(2);

  // A frame that went unanswered is answered when it is written again, and a receipt opens once.
  device.fault("noAnswer");
  const open = requestFrame(20, 0x30, Buffer.from("1,0000"));
  expect(await till.exchange(open)).toBe("");
  expect(await till.exchange(open)).toMatch(/^01 2B 34 30 04 80 80 C8/);
  expect(await till.exchange(open)).toMatch(/^01 2B 34 30 04 80 80 C8/);
  // Held at a frame, the device answers nothing from it on until it is let go.
  const held = device.holdAt("cancelReceipt");
  expect(await till.exchange(requestFrame(21, 0x4a), 60)).not.toBe("");
  expect(await till.exchange(requestFrame(22, 0x82), 100)).toBe("");
  await held;
  expect(await till.exchange(requestFrame(23, 0x4a), 100)).toBe("");
  device.release();
  expect(await till.exchange(requestFrame(23, 0x4a), 100)).not.toBe("");
  expect(device.receipt).not.toBeNull();

  const opens = device.log.filter(
    (entry) => entry.from === "till" && entry.request?.command === "openFiscal",
  );
  expect(opens.map((entry) => entry.kind)).toEqual(["unanswered", "frame", "repeat"]);
  till.close();
}, 20_000);
