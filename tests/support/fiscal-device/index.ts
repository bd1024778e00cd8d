// A stand-in for a fiscal device (a certified cash register on a serial cable), for the tests of the till's
// fiscal driver. Nothing in the till knows it: the till opens a pseudo-terminal as it would the device's port.
// socat makes the pair of pseudo-terminals; this end speaks the device's protocol on the other one.
//
//   const device = await startFiscalDevice({ serial: "DT517985" });
//   device.path                                   // the till's end: the port to configure
//   device.set({ paper: "out" });                 // a condition that lasts until it is set back
//   device.fault("torn");                         // something that happens to the next reply (or the next n)
//   device.unplug(); await device.plug();         // the cable pulled and put back; the device keeps its state
//   device.receipt                                // the open receipt, or null: it outlives a connection
//   device.documents                              // every document printed, receipts and daily reports
//   device.log                                    // every frame and single byte on the line, both ways
//   device.requests("sale")                       // the till's frames of one command, as it read them
//   await device.until(() => device.documents.length === 1);
//   await device.holdAt("lastDocument"); …; device.release();  // freezes at a chosen frame, e.g. to kill the till
//   await device.stop();
//
// What it does, as the device does:
// - A frame it cannot read (length, markers, checksum) is answered with NAK (0x15) and not acted on.
// - A frame that repeats the last one byte for byte (the till writing it again after no answer) is answered with
//   the last reply again and not acted on twice.
// - A long command (the daily report, a duplicate) sends SYN (0x16) every 100 ms until it is done.
// - Each reply carries the six status bytes (bit 7 of each set): the conditions that last, and what this command
//   did wrong (syntax, unknown command, wrong mode, wrong password). A command that would print does not run while
//   the paper is out or the printer is at fault; a receipt does not open while the clock is not set, the fiscal
//   memory is full or the operator's password is wrong.
// - Receipts, non-fiscal receipts, cancelled receipts and daily reports each take the next document number; a Z
//   report takes the next closure number and starts a new day.

import { type ChildProcess, spawn } from "node:child_process";
import { once } from "node:events";
import { constants, existsSync, mkdtempSync, openSync, rmSync, writeSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { ReadStream } from "node:tty";
import {
  amountText,
  COMMANDS,
  type CommandName,
  commandName,
  END,
  NAK,
  type Request,
  readAmount,
  readPercent,
  readQuantity,
  readRequest,
  replyFrame,
  roundMinor,
  START,
  type StatusBits,
  SYN,
  statusBytes,
} from "./frames.ts";

export { COMMANDS, checksum, replyFrame, requestFrame, statusBytes } from "./frames.ts";

export interface FiscalDeviceOptions {
  serial?: string;
  fiscalMemoryNumber?: string;
  /** Firmware name, date and time, separated by blanks. */
  firmware?: string;
  /** The country code of the firmware; 8 is Georgia's. */
  country?: number;
  /** The operators' passwords by number. */
  passwords?: Record<number, string>;
  /** The tax groups' rates in basis points, from group A on. */
  taxRatesBp?: number[];
  /** The numbers that `constants` answers, from field 1 on. */
  constants?: number[];
  /** The last document number and the last Z number that the device has printed. */
  lastDocument?: number;
  lastZ?: number;
  /** How long a daily report or a duplicate keeps the device busy. */
  busyMs?: number;
}

/** Conditions that last until they are set otherwise. */
export interface Conditions {
  paper: "ok" | "low" | "out";
  printerError: boolean;
  clockSet: boolean;
  fiscalMemory: "ok" | "nearly_full" | "full";
  fiscalized: boolean;
  /** Any password the till sends for the operator is refused. */
  wrongPassword: boolean;
  /** The firmware's country code in the diagnostics. */
  country: number;
  /** Added to every subtotal the device works out, as a device that rounds otherwise would. */
  subtotalOffsetMinor: number;
  /** The device takes frames and answers none. */
  silent: boolean;
  /** The line carries an endless stream of bytes that frame nothing. */
  chattering: boolean;
}

/**
 * What happens to the next reply: "torn" sends it in two halves 150 ms apart; "badChecksum" changes its last
 * checksum digit; "noise" sends unframed bytes ahead of it; "staleSequence" sends the previous reply ahead of it;
 * "syn" sends two SYNs ahead of it; "late" holds it back for 700 ms, past one poll of the till. "nak" answers the
 * next frame with NAK as if it had arrived damaged, and "noAnswer" lets the next frame go unanswered.
 */
export type Fault = "torn" | "badChecksum" | "noise" | "staleSequence" | "syn" | "late" | "nak" | "noAnswer";

export interface SaleLine {
  text: string;
  note?: string;
  taxGroup: string;
  priceMinor: number;
  quantityThousandths: number;
  percentBp?: number;
  adjustmentMinor?: number;
  amountMinor: number;
}

export interface Receipt {
  operator: number;
  lines: SaleLine[];
  texts: string[];
  /** What the subtotal's percentages added or took off. */
  subtotalAdjustmentMinor: number;
  payments: { code: string; tenderedMinor: number }[];
  paidMinor: number;
  changeMinor: number;
}

export type Document =
  | ({ kind: "receipt"; number: number; totalMinor: number; zNumber: number } & Receipt)
  | ({ kind: "cancelled"; number: number } & Receipt)
  | { kind: "non_fiscal"; number: number; lines: string[] }
  | { kind: "z_report" | "x_report"; number: number; closure: number; groupsMinor: number[] }
  | { kind: "duplicate"; number: number; of: number };

export interface LoggedFrame {
  /** Milliseconds since the device started. */
  at: number;
  from: "till" | "device";
  /**
   * frame: a whole frame; nak, syn: the single bytes; noise: bytes that frame nothing; damaged: a till frame
   * refused with NAK; repeat: a till frame that repeated the last one; unanswered: a till frame taken silently;
   * busy: a till frame that came while the device was busy.
   */
  kind: "frame" | "nak" | "syn" | "noise" | "damaged" | "repeat" | "unanswered" | "busy" | "torn";
  bytes: Buffer;
  hex: string;
  /** For a till frame that reads. */
  request?: { sequence: number; command: string; data: string };
  /** For a device reply. */
  status?: Buffer;
}

const GROUPS = ["A", "B", "C", "D"];
const PAYMENT_CODES = ["P", "N", "C", "D", "E"];

/** The commands that print, and so need paper and a working printer. */
const PRINTING = new Set<CommandName>([
  "openFiscal",
  "sale",
  "subtotal",
  "total",
  "printFiscalText",
  "closeFiscal",
  "openNonFiscal",
  "printNonFiscalText",
  "closeNonFiscal",
  "dailyReport",
  "printDuplicate",
  "paperFeed",
  "paperCut",
]);

interface Outcome {
  data?: string;
  /** What this command did wrong; the command changed nothing. */
  refused?: StatusBits;
  long?: boolean;
}

const ok = (data = ""): Outcome => ({ data });
const refuse = (bits: StatusBits): Outcome => ({ refused: bits });
const syntax = refuse({ syntaxError: true });
const wrongMode = refuse({ prohibitedInMode: true });

const strictUtf8 = new TextDecoder("utf-8", { fatal: true });

/** A text field: UTF-8, no control characters, at most `limit` characters. */
function textField(bytes: Buffer, limit: number): string | null {
  let text: string;
  try {
    text = strictUtf8.decode(bytes);
  } catch {
    return null;
  }
  // biome-ignore lint/suspicious/noControlCharactersInRegex: control characters are what it looks for
  if (/[\u0000-\u001f\u007f]/.test(text)) return null;
  return [...text].length <= limit ? text : null;
}

export class FiscalDevice {
  /** The till's end of the line. */
  readonly path: string;
  readonly serial: string;
  readonly log: LoggedFrame[] = [];
  readonly documents: Document[] = [];
  receipt: Receipt | null = null;
  nonFiscal: string[] | null = null;
  lastDocument: number;
  lastZ: number;
  drawerOpenings = 0;

  readonly conditions: Conditions;
  private readonly options: Required<FiscalDeviceOptions>;
  private readonly directory: string;
  private readonly started = Date.now();
  private readonly faults: Fault[] = [];
  private socat: ChildProcess | null = null;
  private descriptor: number | null = null;
  private reader: ReadStream | null = null;
  private incoming = Buffer.alloc(0);
  private lastFrame: Buffer | null = null;
  private lastReply: Buffer | null = null;
  private previousReply: Buffer | null = null;
  private busy = false;
  private chatter: NodeJS.Timeout | null = null;
  private readonly timers = new Set<NodeJS.Timeout>();
  private holding: { command: CommandName; reached: () => void; held: boolean } | null = null;
  private day = { groupsMinor: [0, 0, 0, 0], paymentsMinor: [0, 0, 0, 0, 0], receipts: 0, fiscalReceipts: 0 };

  constructor(options: FiscalDeviceOptions = {}) {
    this.options = {
      serial: "DT517985",
      fiscalMemoryNumber: "02517985",
      firmware: "ED-2.04GE 15Jul25 1030",
      country: 8,
      passwords: { 1: "0000" },
      taxRatesBp: [1800, 0, 0, 0],
      constants: [40, 32, 5, 4, 9, 10, 1, 1, 32, 30, 22, 8, 8, 6, 2, 9, 20, 20, 22, 4, 20, 12, 1, 0],
      lastDocument: 120,
      lastZ: 41,
      busyMs: 1500,
      ...options,
    };
    this.serial = this.options.serial;
    this.lastDocument = this.options.lastDocument;
    this.lastZ = this.options.lastZ;
    this.conditions = {
      paper: "ok",
      printerError: false,
      clockSet: true,
      fiscalMemory: "ok",
      fiscalized: true,
      wrongPassword: false,
      country: this.options.country,
      subtotalOffsetMinor: 0,
      silent: false,
      chattering: false,
    };
    this.directory = mkdtempSync(join(tmpdir(), "tessaron-fiscal-"));
    this.path = join(this.directory, "ttyFISCAL");
  }

  /** Changes conditions; they hold from the next frame on. */
  set(changes: Partial<Conditions>) {
    Object.assign(this.conditions, changes);
    if (this.conditions.chattering && !this.chatter && this.descriptor !== null) this.startChatter();
    if (!this.conditions.chattering) this.stopChatter();
  }

  /** Lets `fault` happen to the next `times` frames or replies. */
  fault(fault: Fault, times = 1) {
    for (let count = 0; count < times; count += 1) this.faults.push(fault);
  }

  /** The faults not yet used. */
  get pendingFaults(): readonly Fault[] {
    return this.faults;
  }

  /**
   * Resolves when the till sends a frame of `command`. That frame and every one after it go unanswered, as
   * to a device that froze, until `release`; what the device did before stays done.
   */
  holdAt(command: CommandName): Promise<void> {
    return new Promise((reached) => {
      this.holding = { command, reached, held: false };
    });
  }

  release() {
    this.holding = null;
  }

  /** The till's frames that read, of one command or of all. */
  requests(name?: CommandName) {
    return this.log.flatMap((entry) =>
      entry.from === "till" && entry.request && (!name || entry.request.command === name)
        ? [entry.request]
        : [],
    );
  }

  /** The till's frames whose bytes hold `text` anywhere. */
  framesCarrying(text: string) {
    return this.log.filter((entry) => entry.from === "till" && entry.bytes.includes(Buffer.from(text)));
  }

  /** Waits until `done` holds, and fails after `timeoutMs`. */
  async until(done: () => boolean, timeoutMs = 15_000) {
    const deadline = Date.now() + timeoutMs;
    while (!done()) {
      if (Date.now() > deadline) throw new Error("the fiscal device did not get there in time");
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  }

  /** Plugs the cable in: the till's end appears at `path`. */
  async plug() {
    if (this.socat) return;
    const end = join(this.directory, "device");
    const socat = spawn("socat", [`PTY,raw,echo=0,link=${this.path}`, `PTY,raw,echo=0,link=${end}`], {
      stdio: ["ignore", "ignore", "pipe"],
    });
    this.socat = socat;
    let said = "";
    socat.stderr?.on("data", (chunk: Buffer) => {
      said += chunk.toString();
    });
    const deadline = Date.now() + 10_000;
    while (!existsSync(this.path) || !existsSync(end)) {
      if (socat.exitCode !== null || Date.now() > deadline) {
        throw new Error(`socat did not make the line: ${said || `exit ${socat.exitCode}`}`);
      }
      await new Promise((resolve) => setTimeout(resolve, 10));
    }
    const descriptor = openSync(end, constants.O_RDWR | constants.O_NOCTTY | constants.O_NONBLOCK);
    this.descriptor = descriptor;
    const reader = new ReadStream(descriptor);
    reader.setRawMode(true);
    reader.on("data", (bytes: Buffer) => this.receive(bytes));
    // The line going away ends the stream with an error, which is the cable being pulled.
    reader.on("error", () => {});
    this.reader = reader;
    if (this.conditions.chattering) this.startChatter();
  }

  /** Pulls the cable: the till's end disappears, and whatever is on its way is lost. */
  unplug() {
    this.stopChatter();
    for (const timer of this.timers) clearTimeout(timer);
    this.timers.clear();
    this.busy = false;
    this.incoming = Buffer.alloc(0);
    this.reader?.removeAllListeners("data");
    this.reader?.destroy();
    this.reader = null;
    // The stream owns the descriptor and closes it; this only forgets it.
    this.descriptor = null;
    this.socat?.kill("SIGTERM");
    this.socat = null;
  }

  async stop() {
    const socat = this.socat;
    this.unplug();
    if (socat && socat.exitCode === null) await once(socat, "exit");
    rmSync(this.directory, { recursive: true, force: true });
  }

  private note(entry: Omit<LoggedFrame, "at" | "hex">) {
    this.log.push({ ...entry, at: Date.now() - this.started, hex: entry.bytes.toString("hex") });
  }

  private send(bytes: Buffer, kind: LoggedFrame["kind"], status?: Buffer) {
    if (this.descriptor === null) return;
    try {
      writeSync(this.descriptor, bytes);
    } catch {
      return; // The line is gone or full: the bytes are lost on the way, as on a cable.
    }
    this.note({ from: "device", kind, bytes, ...(status ? { status } : {}) });
  }

  private later(ms: number, action: () => void) {
    const timer = setTimeout(() => {
      this.timers.delete(timer);
      action();
    }, ms);
    this.timers.add(timer);
  }

  private startChatter() {
    this.chatter = setInterval(() => {
      if (this.descriptor === null) return;
      try {
        // Bytes that are no framing byte, so that they never end a piece.
        writeSync(this.descriptor, Buffer.alloc(256, 0x55));
      } catch {
        // A full line drops them.
      }
    }, 5);
  }

  private stopChatter() {
    if (this.chatter) clearInterval(this.chatter);
    this.chatter = null;
  }

  private receive(bytes: Buffer) {
    this.incoming = Buffer.concat([this.incoming, bytes]);
    while (true) {
      const start = this.incoming.indexOf(START);
      if (start < 0) {
        if (this.incoming.length > 0) this.note({ from: "till", kind: "noise", bytes: this.incoming });
        this.incoming = Buffer.alloc(0);
        return;
      }
      if (start > 0) {
        this.note({ from: "till", kind: "noise", bytes: this.incoming.subarray(0, start) });
        this.incoming = this.incoming.subarray(start);
      }
      const end = this.incoming.indexOf(END);
      if (end < 0) {
        // A frame is at most 210 bytes; more without an end is a broken one.
        if (this.incoming.length > 512) {
          this.note({ from: "till", kind: "damaged", bytes: this.incoming });
          this.incoming = Buffer.alloc(0);
          this.send(Buffer.from([NAK]), "nak");
        }
        return;
      }
      const frame = Buffer.from(this.incoming.subarray(0, end + 1));
      this.incoming = this.incoming.subarray(end + 1);
      this.take(frame);
    }
  }

  private take(frame: Buffer) {
    const request = readRequest(frame);
    if (typeof request === "string") {
      this.note({ from: "till", kind: "damaged", bytes: frame });
      this.send(Buffer.from([NAK]), "nak");
      return;
    }
    const read = {
      sequence: request.sequence,
      command: commandName(request.command),
      data: request.data.toString(),
    };
    if (this.busy) {
      this.note({ from: "till", kind: "busy", bytes: frame, request: read });
      return;
    }
    if (this.holding && (this.holding.held || read.command === this.holding.command)) {
      this.holding.held = true;
      this.holding.reached();
      this.note({ from: "till", kind: "unanswered", bytes: frame, request: read });
      return;
    }
    if (this.conditions.silent || this.faults[0] === "noAnswer") {
      if (!this.conditions.silent) this.faults.shift();
      this.note({ from: "till", kind: "unanswered", bytes: frame, request: read });
      return;
    }
    if (this.faults[0] === "nak") {
      this.faults.shift();
      this.note({ from: "till", kind: "damaged", bytes: frame, request: read });
      this.send(Buffer.from([NAK]), "nak");
      return;
    }
    if (this.lastFrame?.equals(frame) && this.lastReply) {
      this.note({ from: "till", kind: "repeat", bytes: frame, request: read });
      this.deliver(this.lastReply, false);
      return;
    }
    this.note({ from: "till", kind: "frame", bytes: frame, request: read });
    const outcome = this.run(request);
    const status = statusBytes({ ...this.standing(), ...outcome.refused });
    const reply = replyFrame(
      request.sequence,
      request.command,
      Buffer.from(outcome.refused ? "" : (outcome.data ?? "")),
      status,
    );
    this.previousReply = this.lastReply;
    this.lastFrame = frame;
    this.lastReply = reply;
    this.deliver(reply, outcome.long ?? false);
  }

  /** Sends a reply the way the next fault says, after SYNs while a long command runs. */
  private deliver(reply: Buffer, long: boolean) {
    const status = reply.subarray(reply.indexOf(0x04, 4) + 1, reply.indexOf(0x04, 4) + 7);
    if (long) {
      this.busy = true;
      const syns = Math.max(1, Math.floor(this.options.busyMs / 100));
      for (let count = 0; count < syns; count += 1) {
        this.later(count * 100, () => this.send(Buffer.from([SYN]), "syn"));
      }
      this.later(syns * 100, () => {
        this.busy = false;
        this.deliver(reply, false);
      });
      return;
    }
    const fault = ["torn", "badChecksum", "noise", "staleSequence", "syn", "late"].includes(
      this.faults[0] ?? "",
    )
      ? this.faults.shift()
      : undefined;
    switch (fault) {
      case "torn": {
        const half = Math.floor(reply.length / 2);
        this.send(reply.subarray(0, half), "torn");
        this.later(150, () => this.send(reply.subarray(half), "torn", status));
        return;
      }
      case "badChecksum": {
        const damaged = Buffer.from(reply);
        const digit = damaged.length - 2;
        damaged[digit] = (damaged[digit] ?? 0x30) === 0x30 ? 0x31 : 0x30;
        this.send(damaged, "frame", status);
        return;
      }
      case "noise":
        this.send(Buffer.from([0x7e, 0x21, 0x7e, END]), "noise");
        this.later(20, () => this.send(reply, "frame", status));
        return;
      case "staleSequence":
        if (this.previousReply) this.send(this.previousReply, "frame");
        this.later(20, () => this.send(reply, "frame", status));
        return;
      case "syn":
        this.send(Buffer.from([SYN]), "syn");
        this.later(150, () => this.send(Buffer.from([SYN]), "syn"));
        this.later(300, () => this.send(reply, "frame", status));
        return;
      case "late":
        this.later(700, () => this.send(reply, "frame", status));
        return;
      default:
        this.send(reply, "frame", status);
    }
  }

  /** The conditions that every status carries. */
  private standing(): StatusBits {
    const memory = this.conditions.fiscalMemory;
    return {
      printerError: this.conditions.printerError,
      clockNotSet: !this.conditions.clockSet,
      printAllowed: this.conditions.paper !== "out" && !this.conditions.printerError,
      nonFiscalReceiptOpen: this.nonFiscal !== null,
      fiscalReceiptOpen: this.receipt !== null,
      lowPaper: this.conditions.paper === "low",
      noPaper: this.conditions.paper === "out",
      fiscalMemoryFull: memory === "full",
      fiscalMemoryNearlyFull: memory === "nearly_full",
      fiscalMemoryReady: true,
      mrcProgrammed: true,
      taxRatesProgrammed: true,
      fiscalized: this.conditions.fiscalized,
    };
  }

  private run({ command, data }: Request): Outcome {
    const name = commandName(command) as CommandName;
    if (!(name in COMMANDS)) return refuse({ invalidCommand: true, generalError: true });
    if (PRINTING.has(name) && (this.conditions.paper === "out" || this.conditions.printerError))
      return refuse({});
    const text = data.toString("latin1");
    switch (name) {
      case "status":
      case "paperFeed":
      case "paperCut":
        return ok();
      case "diagnostics":
        if (text !== "0" && text !== "") return syntax;
        return ok(
          [
            this.options.firmware,
            "A3F1",
            "00110000",
            this.conditions.country,
            this.serial,
            this.options.fiscalMemoryNumber,
          ].join(","),
        );
      case "constants":
        return ok(this.options.constants.join(","));
      case "taxRates":
        return ok(this.options.taxRatesBp.map((rate) => amountText(rate)).join(","));
      case "getDateTime": {
        const now = new Date();
        const two = (value: number) => String(value).padStart(2, "0");
        return ok(
          `${two(now.getDate())}-${two(now.getMonth() + 1)}-${two(now.getFullYear() % 100)} ` +
            `${two(now.getHours())}:${two(now.getMinutes())}:${two(now.getSeconds())}`,
        );
      }
      case "lastDocument":
        return ok(String(this.lastDocument));
      case "dayInfo":
        return ok(
          [
            ...this.day.paymentsMinor.map(amountText),
            this.lastZ,
            this.lastDocument + 1,
            this.day.fiscalReceipts,
          ].join(","),
        );
      case "receiptStatus": {
        const receipt = this.receipt;
        if (!receipt) return ok("0,0,0.00");
        const due = this.subtotalOf(receipt) - receipt.paidMinor;
        return ok(
          [1, receipt.lines.length, amountText(this.subtotalOf(receipt))]
            .concat(
              receipt.payments.length ? [amountText(receipt.paidMinor), amountText(Math.max(0, due))] : [],
            )
            .join(","),
        );
      }
      case "openDrawer":
        this.drawerOpenings += 1;
        return ok();
      case "openFiscal":
        return this.openFiscal(text);
      case "sale":
        return this.sale(data);
      case "subtotal":
        return this.subtotal(text);
      case "total":
        return this.total(data);
      case "printFiscalText": {
        const line = textField(data, this.commentLength());
        if (!this.receipt) return wrongMode;
        if (line === null) return syntax;
        this.receipt.texts.push(line);
        return ok();
      }
      case "closeFiscal":
        return this.closeFiscal();
      case "cancelReceipt": {
        const receipt = this.receipt;
        if (!receipt) return wrongMode;
        this.receipt = null;
        this.lastDocument += 1;
        this.documents.push({ kind: "cancelled", number: this.lastDocument, ...receipt });
        return ok();
      }
      case "openNonFiscal":
        if (this.receipt || this.nonFiscal) return wrongMode;
        this.nonFiscal = [];
        return ok();
      case "printNonFiscalText": {
        if (!this.nonFiscal) return wrongMode;
        const line = textField(data, this.charsPerLine());
        if (line === null) return syntax;
        this.nonFiscal.push(line);
        return ok();
      }
      case "closeNonFiscal": {
        if (!this.nonFiscal) return wrongMode;
        this.lastDocument += 1;
        this.documents.push({ kind: "non_fiscal", number: this.lastDocument, lines: this.nonFiscal });
        this.nonFiscal = null;
        return ok();
      }
      case "dailyReport":
        return this.dailyReport(text);
      case "printDuplicate": {
        const last = this.documents.findLast((document) => document.kind === "receipt");
        if (!last || this.receipt || this.nonFiscal) return wrongMode;
        this.lastDocument += 1;
        this.documents.push({ kind: "duplicate", number: this.lastDocument, of: last.number });
        return { data: "1", long: true };
      }
    }
  }

  private constant(field: number, fallback: number) {
    const value = this.options.constants[field - 1];
    return value && value > 0 ? value : fallback;
  }

  private commentLength() {
    return this.constant(10, 28);
  }

  private charsPerLine() {
    return this.constant(9, 32);
  }

  private openFiscal(text: string): Outcome {
    const match = /^(\d{1,2}),(.{1,8})$/.exec(text);
    if (!match) return syntax;
    if (this.receipt || this.nonFiscal) return wrongMode;
    if (!this.conditions.clockSet || this.conditions.fiscalMemory === "full") return refuse({});
    const operator = Number(match[1]);
    const password = this.options.passwords[operator];
    if (this.conditions.wrongPassword || password === undefined || password !== match[2]) {
      return refuse({ wrongPassword: true });
    }
    this.receipt = {
      operator,
      lines: [],
      texts: [],
      subtotalAdjustmentMinor: 0,
      payments: [],
      paidMinor: 0,
      changeMinor: 0,
    };
    return ok();
  }

  private sale(data: Buffer): Outcome {
    const receipt = this.receipt;
    if (!receipt || receipt.payments.length > 0) return wrongMode;
    const tab = data.indexOf(0x09);
    if (tab < 0) return syntax;
    const texts = data.subarray(0, tab);
    const newline = texts.indexOf(0x0a);
    const limit = this.commentLength();
    const text = textField(newline < 0 ? texts : texts.subarray(0, newline), limit);
    const note = newline < 0 ? undefined : textField(texts.subarray(newline + 1), limit);
    const match = /^([A-Z])(-?[\d.]+)(?:\*([\d.]+))?(?:,(-?[\d.]+))?(?:\$(-?[\d.]+))?$/.exec(
      data.subarray(tab + 1).toString("latin1"),
    );
    if (text === null || note === null || !match) return syntax;
    const [, taxGroup = "", price = "", quantity, percent, adjustment] = match;
    if (percent !== undefined && adjustment !== undefined) return syntax;
    if (!GROUPS.includes(taxGroup)) return syntax;
    const priceMinor = readAmount(price);
    const quantityThousandths = quantity === undefined ? 1000 : readQuantity(quantity);
    const percentBp = percent === undefined ? undefined : readPercent(percent);
    const adjustmentMinor = adjustment === undefined ? undefined : readAmount(adjustment);
    if (
      priceMinor === null ||
      quantityThousandths === null ||
      percentBp === null ||
      adjustmentMinor === null
    ) {
      return syntax;
    }
    const gross = roundMinor((priceMinor * quantityThousandths) / 1000);
    const amountMinor =
      gross +
      (percentBp === undefined ? 0 : roundMinor((gross * percentBp) / 10000)) +
      (adjustmentMinor ?? 0);
    if (Math.abs(amountMinor) >= 1e8) return refuse({ sumOverflow: true });
    receipt.lines.push({
      text,
      ...(note === undefined ? {} : { note }),
      taxGroup,
      priceMinor,
      quantityThousandths,
      ...(percentBp === undefined ? {} : { percentBp }),
      ...(adjustmentMinor === undefined ? {} : { adjustmentMinor }),
      amountMinor,
    });
    return ok();
  }

  private groupsOf(receipt: Receipt) {
    const groups = GROUPS.map((group) =>
      receipt.lines
        .filter((line) => line.taxGroup === group)
        .reduce((sum, line) => sum + line.amountMinor, 0),
    );
    // What the subtotal took off or added falls on the first group that sold anything.
    const first = Math.max(
      0,
      groups.findIndex((amount) => amount !== 0),
    );
    groups[first] =
      (groups[first] ?? 0) + receipt.subtotalAdjustmentMinor + this.conditions.subtotalOffsetMinor;
    return groups;
  }

  private subtotalOf(receipt: Receipt) {
    return this.groupsOf(receipt).reduce((sum, amount) => sum + amount, 0);
  }

  private subtotal(text: string): Outcome {
    const receipt = this.receipt;
    const match = /^([01])([01])(?:,(-?[\d.]+))?$/.exec(text);
    if (!match) return syntax;
    if (!receipt || receipt.lines.length === 0) return wrongMode;
    if (match[3] !== undefined) {
      const percentBp = readPercent(match[3]);
      if (percentBp === null) return syntax;
      if (receipt.payments.length > 0) return wrongMode;
      const before = this.subtotalOf(receipt);
      receipt.subtotalAdjustmentMinor += roundMinor((before * percentBp) / 10000);
    }
    return ok([this.subtotalOf(receipt), ...this.groupsOf(receipt)].map(amountText).join(","));
  }

  private total(data: Buffer): Outcome {
    const receipt = this.receipt;
    const tab = data.lastIndexOf(0x09);
    if (tab < 0) return syntax;
    const texts = data.subarray(0, tab);
    if (texts.length > 0) {
      const newline = texts.indexOf(0x0a);
      const parts = newline < 0 ? [texts] : [texts.subarray(0, newline), texts.subarray(newline + 1)];
      if (parts.some((part) => textField(part, this.commentLength()) === null)) return syntax;
    }
    const payment = data.subarray(tab + 1).toString("latin1");
    const code = payment.slice(0, 1);
    const tendered = payment.slice(1);
    if (!PAYMENT_CODES.includes(code)) return syntax;
    if (!receipt || receipt.lines.length === 0) return wrongMode;
    const due = this.subtotalOf(receipt) - receipt.paidMinor;
    if (due <= 0 && receipt.payments.length > 0) return wrongMode;
    if (this.subtotalOf(receipt) < 0) return ok("E");
    const tenderedMinor = tendered === "" ? due : readAmount(tendered);
    if (tenderedMinor === null || tenderedMinor < 0) return syntax;
    // Only cash gives change.
    if (tenderedMinor > due && code !== "P") return ok("F");
    receipt.payments.push({ code, tenderedMinor });
    receipt.paidMinor += tenderedMinor;
    if (tenderedMinor < due) return ok(`D${amountText(due - tenderedMinor)}`);
    receipt.changeMinor = tenderedMinor - due;
    return ok(`R${amountText(receipt.changeMinor)}`);
  }

  private closeFiscal(): Outcome {
    const receipt = this.receipt;
    if (!receipt) return wrongMode;
    const totalMinor = this.subtotalOf(receipt);
    if (receipt.payments.length === 0 || receipt.paidMinor < totalMinor) return wrongMode;
    this.receipt = null;
    this.lastDocument += 1;
    this.documents.push({
      kind: "receipt",
      number: this.lastDocument,
      totalMinor,
      zNumber: this.lastZ + 1,
      ...receipt,
    });
    this.groupsOf(receipt).forEach((amount, group) => {
      this.day.groupsMinor[group] = (this.day.groupsMinor[group] ?? 0) + amount;
    });
    for (const { code, tenderedMinor } of receipt.payments) {
      const index = PAYMENT_CODES.indexOf(code);
      this.day.paymentsMinor[index] = (this.day.paymentsMinor[index] ?? 0) + tenderedMinor;
    }
    // Only cash gives change, so the drawer keeps the change less.
    this.day.paymentsMinor[0] = (this.day.paymentsMinor[0] ?? 0) - receipt.changeMinor;
    this.day.receipts += 1;
    this.day.fiscalReceipts += 1;
    return ok(`${this.day.receipts},${this.day.fiscalReceipts}`);
  }

  private dailyReport(text: string): Outcome {
    const match = /^([02])(N?)$/.exec(text);
    if (!match) return syntax;
    if (this.receipt || this.nonFiscal) return wrongMode;
    const reset = match[1] === "0";
    if (reset && (!this.conditions.clockSet || this.conditions.fiscalMemory === "full")) return refuse({});
    const closure = this.lastZ + 1;
    const groupsMinor = [...this.day.groupsMinor];
    this.lastDocument += 1;
    this.documents.push({
      kind: reset ? "z_report" : "x_report",
      number: this.lastDocument,
      closure,
      groupsMinor,
    });
    if (reset) {
      this.lastZ = closure;
      this.day = {
        groupsMinor: [0, 0, 0, 0],
        paymentsMinor: [0, 0, 0, 0, 0],
        receipts: 0,
        fiscalReceipts: 0,
      };
    }
    return { data: [closure, ...groupsMinor.map(amountText)].join(","), long: true };
  }
}

/** A device on a line of its own, plugged in. */
export async function startFiscalDevice(options: FiscalDeviceOptions = {}) {
  const device = new FiscalDevice(options);
  await device.plug();
  return device;
}
