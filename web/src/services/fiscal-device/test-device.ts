// A device on the far end of a port, in memory, for the front end's tests: it reads each frame written to it and
// queues what a register would answer.
import type { FiscalPort } from "./daisy";
import { BODY_END, COMMANDS, checksum, concatBytes, END, START, STATUS_MARK } from "./protocol";

const bytes = (text: string) => new TextEncoder().encode(text);

/** Six status bytes with the given (byte, bit) pairs set; the top bit of each is always on. */
export function statusBytes(...bits: [number, number][]): Uint8Array {
  const status = Uint8Array.of(0x80, 0x80, 0x80, 0x80, 0x80, 0x80);
  for (const [byte, bit] of bits) status[byte] = (status[byte] ?? 0) | (1 << bit);
  return status;
}

const PROHIBITED_IN_MODE: [number, number] = [1, 1];
export const NO_PAPER: [number, number] = [2, 0];
export const LOW_PAPER: [number, number] = [2, 1];
const RECEIPT_OPEN: [number, number] = [2, 3];

export function replyFrame(
  sequence: number,
  command: number,
  data: string,
  status = statusBytes(),
): Uint8Array {
  const body = concatBytes(
    Uint8Array.of(0x20 + 4 + data.length + 7, 0x20 + sequence, command),
    bytes(data),
    Uint8Array.of(STATUS_MARK),
    status,
    Uint8Array.of(BODY_END),
  );
  return concatBytes(Uint8Array.of(START), body, checksum(body), Uint8Array.of(END));
}

export interface Written {
  sequence: number;
  command: number;
  data: string;
}

/**
 * What the device does with one frame: a reply's data, a status of its own, raw bytes, or nothing at all; or it
 * acts on the frame as usual and its reply is lost: damaged, garbled, never sent, or cut off with the cable.
 */
type Reply = string | { data?: string; status?: Uint8Array } | { raw: Uint8Array[] } | "silent";
export type Answer = Reply | { lost: "checksum" | "noise" | "silent" | "pulled" };

export class TestDevice implements FiscalPort {
  readonly written: Written[] = [];
  readonly pending: Uint8Array[] = [];
  opens = 0;
  closes = 0;
  /** The cable is out: nothing opens, and a port opened before it was pulled stays dead until opened again. */
  unplugged = false;
  private dead = false;
  status = statusBytes();
  serial = "DT123456";
  country = 8;
  lastDocument = 41;
  lastZ = 6;
  /** Fiscal receipts closed since the last Z, which day info answers last. */
  fiscalReceipts = 0;
  /** Some devices give a cancelled receipt a document number of its own. */
  numbersCancelled = false;
  receiptOpen = false;
  openItems = 0;
  openAmount = 0;
  /** Answers that win over the device's own for a command, used once each. */
  readonly overrides = new Map<number, Answer[]>();
  subtotalSkew = 0;

  once(command: number, ...answers: Answer[]) {
    this.overrides.set(command, [...(this.overrides.get(command) ?? []), ...answers]);
  }

  commands(): number[] {
    return this.written.map((frame) => frame.command);
  }

  pull() {
    this.unplugged = true;
    this.dead = true;
  }

  async open() {
    if (this.unplugged) throw new Error("no fiscal device on /dev/ttyTEST");
    this.dead = false;
    this.opens++;
  }

  private line(doing: string) {
    if (this.dead) throw new Error(`${doing} /dev/ttyTEST failed: Input/output error`);
  }

  async close() {
    this.closes++;
  }

  async write(frame: Uint8Array) {
    this.line("writing to");
    const text = new TextDecoder().decode(frame.subarray(4, frame.length - 6));
    const written = { sequence: (frame[2] ?? 0) - 0x20, command: frame[3] ?? 0, data: text };
    this.written.push(written);
    const override = this.overrides.get(written.command)?.shift();
    if (typeof override === "object" && "lost" in override) {
      const reply = this.reply(written, this.answer(written));
      if (override.lost === "pulled") this.pull();
      else if (override.lost === "noise") this.pending.push(bytes("\u0000garbage\u0003"));
      else if (override.lost === "checksum" && reply) {
        reply[reply.length - 2] = (reply.at(-2) ?? 0) ^ 1;
        this.pending.push(reply);
      }
      return;
    }
    const reply = this.reply(written, override ?? this.answer(written));
    if (reply) this.pending.push(reply);
  }

  private reply(written: Written, answer: Reply): Uint8Array | undefined {
    if (answer === "silent") return undefined;
    if (typeof answer === "object" && "raw" in answer) {
      this.pending.push(...answer.raw);
      return undefined;
    }
    const data = typeof answer === "string" ? answer : (answer.data ?? "");
    const status =
      typeof answer === "string" ? this.currentStatus() : (answer.status ?? this.currentStatus());
    return replyFrame(written.sequence, written.command, data, status);
  }

  async read(): Promise<Uint8Array> {
    this.line("reading from");
    return this.pending.shift() ?? new Uint8Array();
  }

  private currentStatus() {
    const status = this.status.slice();
    if (this.receiptOpen) status[2] = (status[2] ?? 0) | (1 << 3);
    return status;
  }

  private answer({ command, data }: Written): Reply {
    const blocked = ((this.status[2] ?? 0) & 1) !== 0;
    switch (command) {
      case COMMANDS.status:
        return "";
      case COMMANDS.diagnostics:
        return `ONL-01-4.01 01Jan26 1200,ABCD,00000000,${this.country},${this.serial},02123456`;
      case COMMANDS.constants:
        return "1,2,5,5,0,0,0,0,32,28,20,10,10";
      case COMMANDS.taxRates:
        return "18.00,0.00,5.00,0.00";
      case COMMANDS.openFiscal:
        if (this.receiptOpen) return { status: statusBytes(PROHIBITED_IN_MODE, RECEIPT_OPEN) };
        if (!blocked) this.receiptOpen = true;
        return "";
      case COMMANDS.sale: {
        const [, tail = ""] = data.split("\t");
        const match = /^[A-D](-?[\d.]+)(?:\*([\d.]+))?/.exec(tail);
        if (match) this.openAmount += Math.round(Number(match[1]) * 100 * Number(match[2] ?? 1));
        this.openItems++;
        return "";
      }
      case COMMANDS.subtotal:
        return `${((this.openAmount + this.subtotalSkew) / 100).toFixed(2)},${(this.openAmount / 100).toFixed(2)}`;
      case COMMANDS.total: {
        const tendered = Math.round(Number(data.slice(2)) * 100);
        const change = tendered - this.openAmount;
        return change > 0 ? `R${(change / 100).toFixed(2)}` : "D0.00";
      }
      case COMMANDS.closeFiscal:
        this.endReceipt(true);
        return `${this.lastDocument},${this.fiscalReceipts}`;
      case COMMANDS.cancelReceipt:
        this.endReceipt(false);
        return "";
      case COMMANDS.lastDocument:
        return `${this.lastDocument}`;
      case COMMANDS.dayInfo:
        return `100.00,0.00,0.00,${this.lastZ},${this.lastDocument + 1},${this.fiscalReceipts}`;
      case COMMANDS.receiptStatus:
        return `${this.receiptOpen ? 1 : 0},${this.openItems},${(this.openAmount / 100).toFixed(2)}`;
      case COMMANDS.dailyReport:
        this.lastZ++;
        this.fiscalReceipts = 0;
        return `${this.lastZ},100.00,0.00`;
      default:
        return "";
    }
  }

  private endReceipt(printed: boolean) {
    if (printed || (this.numbersCancelled && this.receiptOpen)) this.lastDocument++;
    if (printed) this.fiscalReceipts++;
    this.receiptOpen = false;
    this.openItems = 0;
    this.openAmount = 0;
  }
}
