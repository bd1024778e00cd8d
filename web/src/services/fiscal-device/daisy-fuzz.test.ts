import { describe, expect, it } from "vitest";
import {
  below,
  eachSeed,
  mutateBytes,
  mutateText,
  pick,
  type Random,
  seeded,
  within,
} from "../../../../tests/support/mutations";
import { DaisyDevice, type FiscalPort, type Sale } from "./daisy";
import { parseReply } from "./protocol";
import { replyFrame, TestDevice } from "./test-device";

/**
 * The test device's answers on their way back, damaged now and then: as bytes on the line, or as a frame that
 * checks but says something else than the device would have said.
 */
class DamagingLine implements FiscalPort {
  readonly device = new TestDevice();
  constructor(
    private readonly random: Random,
    private readonly odds: number,
  ) {}

  open = () => this.device.open();
  close = () => this.device.close();
  write = (bytes: Uint8Array) => this.device.write(bytes);

  async read(): Promise<Uint8Array> {
    const bytes = await this.device.read();
    if (bytes.length === 0 || this.random() >= this.odds) return bytes;
    if (below(this.random, 3) === 0) return mutateBytes(this.random, bytes);
    let reply: ReturnType<typeof parseReply>;
    try {
      reply = parseReply(bytes);
    } catch {
      return bytes;
    }
    const data = mutateText(this.random, new TextDecoder().decode(reply.data)).slice(0, 150);
    const status =
      below(this.random, 4) === 0 ? mutateBytes(this.random, reply.status).subarray(0, 6) : reply.status;
    const sequence = below(this.random, 8) === 0 ? below(this.random, 96) : reply.sequence;
    return replyFrame(sequence, reply.command, data, status);
  }
}

const sale: Sale = {
  lines: [
    { name: "Khachapuri", taxGroup: "A", unitPriceMinor: 2000, quantityMilli: 2000 },
    { name: "Tea", taxGroup: "A", unitPriceMinor: 500, quantityMilli: 1000, note: "lemon", percentBp: -1000 },
  ],
  payment: "P",
  tenderedMinor: 5000,
};

/** The driver's own errors, by the names they carry. */
const ownErrors = new Set([
  "DaisyFrameError",
  "DaisyValueError",
  "DaisyTimeoutError",
  "DaisyStateError",
  "DaisyCommandError",
  "ReceiptPrintedError",
]);

/** Every number in what an operation answered, which must all be real ones; `raw` is as the device sent it. */
function numbersIn(value: unknown): number[] {
  if (typeof value === "number") return [value];
  if (value instanceof Uint8Array) return [];
  if (Array.isArray(value)) return value.flatMap(numbersIn);
  if (typeof value === "object" && value !== null) {
    return Object.entries(value).flatMap(([key, child]) => (key === "raw" ? [] : numbersIn(child)));
  }
  return [];
}

type Operation = (daisy: DaisyDevice) => Promise<unknown>;
const connect: [string, Operation] = ["connect", (daisy) => daisy.connect()];
const operations: [string, Operation][] = [
  connect,
  ["sale", (daisy) => daisy.registerSale(sale)],
  ["status", (daisy) => daisy.status()],
  ["receipt status", (daisy) => daisy.receiptStatus()],
  ["day info", (daisy) => daisy.dayInfo()],
  ["last document", (daisy) => daisy.lastDocument()],
  ["daily report", (daisy) => daisy.dailyReport({ reset: false })],
  ["drawer", (daisy) => daisy.openDrawer()],
  ["printout", (daisy) => daisy.printNonFiscal(["Table 4", "Thank you"])],
  ["cancel", (daisy) => daisy.cancelReceipt()],
];

describe("a fiscal device whose answers come back damaged", () => {
  it("answers each operation with a result or one of the driver's own errors", async () => {
    await eachSeed(
      (random) => ({ seed: below(random, 2 ** 31), odds: [0.1, 0.3, 1][below(random, 3)] ?? 1 }),
      async ({ seed, odds }) => {
        const random = seeded(seed);
        const line = new DamagingLine(random, odds);
        const daisy = new DaisyDevice(line, {
          operator: { number: 1, password: "0000" },
          timings: { pollMs: 0, polls: 4, longPolls: 4, attempts: 2 },
        });
        for (let step = 0; step < 8; step++) {
          const [name, operation] = step === 0 ? connect : pick(random, operations);
          try {
            const answer = await within(operation(daisy), 2_000);
            for (const number of numbersIn(answer))
              expect(Number.isFinite(number), `${name}: ${number}`).toBe(true);
          } catch (error) {
            if (!(error instanceof Error && ownErrors.has(error.name))) throw error;
          }
        }
      },
    );
  }, 120_000);
});
