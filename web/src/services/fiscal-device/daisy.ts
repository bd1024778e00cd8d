// The fiscal device's command engine: one transaction at a time on the line, and the fixed sequences of a receipt,
// a daily report, the drawer and a non-fiscal printout.
import { messageOf } from "@/base/errors";
import {
  buildFrame,
  COMMANDS,
  concatBytes,
  DaisyFrameError,
  DaisyValueError,
  type DeviceStatus,
  decodeStatus,
  END,
  fitsFixedPart,
  fixedBytes,
  formatAmount,
  formatPercent,
  formatQuantity,
  hex,
  LONG_RUNNING,
  NAK,
  nextSequence,
  type PaymentCode,
  type Piece,
  type Problem,
  parseAmount,
  parseReply,
  QUERIES,
  SYN,
  splitPieces,
  statusProblems,
  textBytes,
} from "./protocol";

/** The device's serial line; `read` answers what arrived within the time-out, empty when nothing did. */
export interface FiscalPort {
  open(): Promise<void>;
  close(): Promise<void>;
  write(bytes: Uint8Array): Promise<void>;
  read(timeoutMs: number): Promise<Uint8Array>;
}

class DaisyTimeoutError extends Error {
  override name = "DaisyTimeoutError";
}

class DaisyStateError extends Error {
  override name = "DaisyStateError";
}

class DaisyCommandError extends Error {
  override name = "DaisyCommandError";
  constructor(
    readonly command: number,
    readonly status: DeviceStatus,
    readonly problems: Problem[],
  ) {
    super(
      `device refused command 0x${hex(command)}: ${problems.map((problem) => problem.code).join(", ") || "no reason given"}`,
    );
  }
}

/** The legal receipt is out, so nothing may cancel it; its number is what went missing. */
export class ReceiptPrintedError extends Error {
  override name = "ReceiptPrintedError";
  constructor(override readonly cause: unknown) {
    super(`the fiscal receipt was printed but its number could not be read: ${messageOf(cause)}`);
  }
}

const unprinted = new WeakSet<object>();

/** Whether a failed sale surely printed nothing: its receipt never opened, or the device took its cancel. */
export function printedNothing(error: unknown): boolean {
  return typeof error === "object" && error !== null && unprinted.has(error);
}

function markUnprinted(error: unknown) {
  if (typeof error === "object" && error !== null) unprinted.add(error);
}

const perhapsOut = new WeakSet<object>();

/** Whether a failed sale may have printed: its close was sent, and the device's answer to it never came back. */
export function mayHavePrinted(error: unknown): boolean {
  return typeof error === "object" && error !== null && perhapsOut.has(error);
}

export interface Timings {
  pollMs: number;
  polls: number;
  longPolls: number;
  attempts: number;
}

const DEFAULT_TIMINGS: Timings = { pollMs: 500, polls: 200, longPolls: 3000, attempts: 6 };
const MAX_BUFFER = 4096;

export interface Operator {
  number: number;
  password: string;
}

export interface DeviceConstants {
  charsPerLine: number;
  commentLength: number;
  nameLength: number;
  paymentTypes: number;
  taxGroups: number;
  serialLength: number;
  fiscalMemoryNumberLength: number;
  operators: number;
  paymentNameLength: number;
  raw: number[];
}

export interface Diagnostics {
  firmware: string;
  firmwareDate: string;
  firmwareTime: string;
  checksum: string;
  switches: string;
  country: number;
  serial: string;
  fiscalMemoryNumber: string;
}

export interface DeviceInfo {
  diagnostics: Diagnostics;
  constants: DeviceConstants;
  taxRatesBp: number[];
  status: DeviceStatus;
}

export interface SaleLine {
  name: string;
  taxGroup: string;
  unitPriceMinor: number;
  note?: string;
  /** Thousandths; one whole unit is what the device assumes when none is sent. */
  quantityMilli?: number;
  percentBp?: number;
  adjustmentMinor?: number;
  correction?: boolean;
}

export interface Sale {
  lines: SaleLine[];
  payment: PaymentCode;
  tenderedMinor: number;
  expectedTotalMinor?: number;
  trailer?: string[];
}

export interface SaleResult {
  documentNumber: number;
  fiscalReceiptCount: number;
  zNumber: number;
  subtotalMinor: number;
  changeMinor: number;
  warnings: Problem[];
}

export interface DailyReport {
  closureNumber: number;
  groupAmountsMinor: number[];
}

export interface ReceiptStatus {
  open: boolean;
  items: number;
  amountMinor: number;
  tenderedMinor?: number;
  remainderMinor?: number;
}

export interface DayInfo {
  cashMinor: number;
  paymentsMinor: number[];
  lastZNumber: number;
  nextDocumentNumber: number;
  /**
   * The last field, the fiscal receipts the device has closed since its last Z, when it answers one: unlike the
   * document number, which cancelled receipts and reports take too, only a legal receipt that came out raises it.
   */
  fiscalReceipts?: number;
}

interface Answer {
  data: string;
  status: DeviceStatus;
  problems: Problem[];
}

const CONSTANT_FIELDS: [Exclude<keyof DeviceConstants, "raw">, number, number][] = [
  ["charsPerLine", 9, 32],
  ["commentLength", 10, 28],
  ["nameLength", 11, 20],
  ["paymentTypes", 3, 5],
  ["taxGroups", 4, 5],
  ["serialLength", 12, 10],
  ["fiscalMemoryNumberLength", 13, 10],
  ["operators", 21, 20],
  ["paymentNameLength", 22, 12],
];

function parseConstants(text: string): DeviceConstants {
  const raw = text.split(",").map((field) => Number(field.trim()));
  const constants = { raw } as DeviceConstants;
  for (const [key, field, fallback] of CONSTANT_FIELDS) {
    const value = raw[field - 1];
    constants[key] = value !== undefined && Number.isFinite(value) && value > 0 ? value : fallback;
  }
  return constants;
}

function integer(name: string, text: string | undefined): number {
  const trimmed = (text ?? "").trim();
  if (!/^[+-]?\d+$/.test(trimmed))
    throw new DaisyFrameError(`${name}: not a number (${JSON.stringify(text ?? "")})`);
  return Number(trimmed);
}

function fields(text: string) {
  return text.split(",").map((field) => field.trim());
}

const decoder = new TextDecoder();

/**
 * The line to one device: its operations one after another, and the sequence number of the last frame written on
 * it. Every driver of one port path shares one, so their operations never interleave and a new driver (a settings
 * check, or one built after a change of the settings) never repeats the number of the frame written before it.
 */
export class OperationQueue {
  private last: Promise<unknown> = Promise.resolve();
  /** Starts at 0, so that the line's first frame carries 1. */
  sequence = 0;
  /**
   * The driver that opened the port last. A settings check may open it at another speed, so a driver that finds
   * the port opened by another since opens it again at its own before it writes.
   */
  openedBy: object | undefined;

  run<T>(operation: () => Promise<T>): Promise<T> {
    const run = this.last.then(operation, operation);
    this.last = run.catch(() => undefined);
    return run;
  }
}

export interface DaisyOptions {
  operator: Operator;
  queue?: OperationQueue;
  exponent?: number;
  timings?: Partial<Timings>;
}

export class DaisyDevice {
  readonly port: FiscalPort;
  private readonly operator: Operator;
  private readonly exponent: number;
  private readonly timings: Timings;
  private buffer: Uint8Array = new Uint8Array();
  private readonly queue: OperationQueue;
  private opened = false;
  /** A failed sale may have left a receipt open and its cancel went unanswered: the next sale asks first. */
  private receiptLeftOpen = false;
  info: DeviceInfo | undefined;

  constructor(port: FiscalPort, options: DaisyOptions) {
    this.port = port;
    this.operator = options.operator;
    this.exponent = options.exponent ?? 2;
    this.timings = { ...DEFAULT_TIMINGS, ...options.timings };
    this.queue = options.queue ?? new OperationQueue();
  }

  /** Runs after everything queued before it, whether that succeeded or not. */
  private enqueue<T>(operation: () => Promise<T>): Promise<T> {
    return this.queue.run(operation);
  }

  private async ensureOpen() {
    if (this.opened && this.queue.openedBy === this) return;
    await this.port.open();
    this.opened = true;
    this.queue.openedBy = this;
  }

  /** A port that failed is let go, so that the next operation opens it afresh (a cable put back in). */
  private async onLine<T>(call: () => Promise<T>): Promise<T> {
    try {
      return await call();
    } catch (error) {
      this.opened = false;
      await this.port.close().catch(() => undefined);
      throw error;
    }
  }

  private takePiece(): Piece | undefined {
    const cut = this.buffer.findIndex((byte) => byte === NAK || byte === SYN || byte === END);
    if (cut < 0) return undefined;
    const [piece] = splitPieces(this.buffer.subarray(0, cut + 1)).pieces;
    this.buffer = this.buffer.slice(cut + 1);
    return piece;
  }

  private async transact(command: number, data: Uint8Array): Promise<ReturnType<typeof parseReply>> {
    await this.ensureOpen();
    const sequence = nextSequence(this.queue.sequence);
    this.queue.sequence = sequence;
    const frame = buildFrame(sequence, command, data);
    const polls = LONG_RUNNING.has(command) ? this.timings.longPolls : this.timings.polls;
    try {
      for (let attempt = 0; attempt < this.timings.attempts; attempt++) {
        await this.onLine(() => this.port.write(frame));
        let rewrite = false;
        for (let poll = 0; poll < polls && !rewrite; poll++) {
          const piece = this.takePiece();
          if (!piece) {
            const bytes = await this.onLine(() => this.port.read(this.timings.pollMs));
            if (bytes.length === 0) rewrite = true;
            else this.append(bytes);
            continue;
          }
          if (piece.kind === "syn") continue;
          if (piece.kind === "nak") rewrite = true;
          else if (piece.kind === "noise")
            throw new DaisyFrameError("unframed bytes from the port", piece.bytes);
          else {
            const reply = parseReply(piece.bytes);
            if (reply.sequence === sequence && reply.command === command) return reply;
          }
        }
      }
      throw new DaisyTimeoutError(`no answer from the device for command 0x${hex(command)}`);
    } catch (error) {
      // What is left of an answer given up on must not run into the next one.
      this.buffer = new Uint8Array();
      throw error;
    }
  }

  private append(bytes: Uint8Array) {
    const joined = concatBytes(this.buffer, bytes);
    if (joined.length > MAX_BUFFER) {
      this.buffer = new Uint8Array();
      throw new DaisyFrameError("unframed bytes from the port", joined.slice(0, 64));
    }
    this.buffer = joined;
  }

  private async command(command: number, data: Uint8Array = new Uint8Array()): Promise<Answer> {
    const reply = await this.transact(command, data);
    const status = decodeStatus(reply.status);
    const problems = statusProblems(status);
    const refused =
      status.syntaxError ||
      status.invalidCommand ||
      status.prohibitedInMode ||
      status.wrongPassword ||
      status.errorNumber !== 0 ||
      (!QUERIES.has(command) && problems.some((problem) => problem.blocking));
    if (refused) throw new DaisyCommandError(command, status, problems);
    return { data: decoder.decode(reply.data), status, problems };
  }

  private text(value: string | Uint8Array, maxChars: number) {
    return typeof value === "string" ? textBytes(value, maxChars) : value;
  }

  connect(): Promise<DeviceInfo> {
    return this.enqueue(async () => {
      const { status } = await this.command(COMMANDS.status);
      const diagnostics = parseDiagnostics((await this.command(COMMANDS.diagnostics, fixedBytes("0"))).data);
      const constants = parseConstants((await this.command(COMMANDS.constants)).data);
      const rates = (await this.command(COMMANDS.taxRates)).data;
      const taxRatesBp =
        rates.trim() === "" ? [] : fields(rates).map((rate) => Math.round(Number(rate) * 100));
      if (taxRatesBp.some((rate) => !Number.isFinite(rate)))
        throw new DaisyFrameError(`tax rates: not a number (${JSON.stringify(rates)})`);
      this.info = { diagnostics, constants, taxRatesBp, status };
      return this.info;
    });
  }

  registerSale(sale: Sale): Promise<SaleResult> {
    return this.enqueue(async () => {
      const info = this.info;
      if (!info) throw new DaisyStateError("connect() must run before the device is driven");
      if (sale.lines.length === 0) throw new DaisyStateError("a fiscal receipt needs at least one line");
      if (!fitsFixedPart(this.operator.password)) {
        const refused = new DaisyValueError("the operator password holds a character the device cannot take");
        markUnprinted(refused);
        throw refused;
      }
      if (this.receiptLeftOpen) await this.settleLeftReceipt();
      // Each problem once, in the order first seen: low paper shows in every status of the receipt.
      const warnings = new Map<string, Problem>();
      const step = async (command: number, data?: Uint8Array) => {
        const answer = await this.command(command, data);
        for (const problem of answer.problems)
          if (!problem.blocking && !warnings.has(problem.code)) warnings.set(problem.code, problem);
        return answer;
      };
      const length = info.constants.commentLength;
      try {
        await step(COMMANDS.openFiscal, fixedBytes(`${this.operator.number},${this.operator.password}`));
      } catch (error) {
        // A refusal says whether a receipt is open; a lost or damaged answer does not, and the device may have
        // opened it all the same.
        if (!(error instanceof DaisyCommandError) || error.status.fiscalReceiptOpen) {
          if (await this.cancelAfterFailure()) markUnprinted(error);
        } else markUnprinted(error);
        throw error;
      }
      let subtotalMinor = 0;
      let changeMinor = 0;
      let fiscalReceiptCount = 0;
      let closing = false;
      try {
        for (const line of sale.lines) await step(COMMANDS.sale, this.saleLine(line, length));
        for (const text of sale.trailer ?? []) await step(COMMANDS.printFiscalText, textBytes(text, length));
        const subtotal = fields((await step(COMMANDS.subtotal, fixedBytes("11"))).data);
        if (subtotal.length < 2) throw new DaisyFrameError(`subtotal reply too short: ${subtotal.join(",")}`);
        subtotalMinor = parseAmount(subtotal[0] ?? "", this.exponent);
        if (sale.expectedTotalMinor !== undefined && subtotalMinor !== sale.expectedTotalMinor)
          throw new DaisyStateError(
            `device subtotal ${subtotalMinor} does not match the order total ${sale.expectedTotalMinor}`,
          );
        const payment = fixedBytes(`\t${sale.payment}${formatAmount(sale.tenderedMinor, this.exponent)}`);
        const paid = (await step(COMMANDS.total, payment)).data.trim();
        const code = paid.charAt(0);
        if (code === "" || !"DRFIE".includes(code))
          throw new DaisyStateError(`unknown paid code: ${JSON.stringify(code)}`);
        const amount = paid.slice(1).trim();
        const paidMinor = amount === "" ? 0 : parseAmount(amount, this.exponent);
        if ("FEI".includes(code)) throw new DaisyStateError(`the device refused the payment (code ${code})`);
        if (code === "R") changeMinor = paidMinor;
        closing = true;
        const closed = fields((await step(COMMANDS.closeFiscal)).data);
        fiscalReceiptCount = closed.length > 1 ? integer("fiscal receipts", closed[1]) : 0;
      } catch (error) {
        // A close whose answer went missing may have printed, whatever the cancel says.
        const cancelled = await this.cancelAfterFailure();
        if (!closing) {
          if (cancelled) markUnprinted(error);
        } else if (!(error instanceof DaisyCommandError) && typeof error === "object" && error !== null)
          perhapsOut.add(error);
        throw error;
      }
      try {
        const documentNumber = integer("last document", (await this.command(COMMANDS.lastDocument)).data);
        const day = parseDayInfo((await this.command(COMMANDS.dayInfo)).data, this.exponent);
        return {
          documentNumber,
          fiscalReceiptCount,
          zNumber: day.lastZNumber + 1,
          subtotalMinor,
          changeMinor,
          warnings: [...warnings.values()],
        };
      } catch (error) {
        throw new ReceiptPrintedError(error);
      }
    });
  }

  /** Cancels a failed sale's receipt; when its answer is lost too, the next sale makes sure first. */
  private async cancelAfterFailure(): Promise<boolean> {
    try {
      await this.command(COMMANDS.cancelReceipt);
      this.receiptLeftOpen = false;
      return true;
    } catch (error) {
      // Refused: nothing was open, unless the status says otherwise.
      this.receiptLeftOpen = !(error instanceof DaisyCommandError) || error.status.fiscalReceiptOpen;
      return false;
    }
  }

  /** Before a sale: a receipt that a failed one may have left open is cancelled, or the sale fails with why not. */
  private async settleLeftReceipt() {
    if ((await this.readReceiptStatus()).open) await this.command(COMMANDS.cancelReceipt);
    this.receiptLeftOpen = false;
  }

  private saleLine(line: SaleLine, length: number): Uint8Array {
    if (line.percentBp !== undefined && line.adjustmentMinor !== undefined)
      throw new DaisyStateError("a sale line may carry a percentage or an amount, never both");
    const parts = [textBytes(line.name, length)];
    if (line.note) parts.push(Uint8Array.of(0x0a), textBytes(line.note, length));
    let tail = `\t${line.taxGroup}${line.correction ? "-" : ""}${formatAmount(line.unitPriceMinor, this.exponent)}`;
    if (line.quantityMilli !== undefined && line.quantityMilli !== 1000)
      tail += `*${formatQuantity(line.quantityMilli)}`;
    if (line.percentBp !== undefined) tail += `,${formatPercent(line.percentBp)}`;
    if (line.adjustmentMinor !== undefined) tail += `$${formatAmount(line.adjustmentMinor, this.exponent)}`;
    parts.push(fixedBytes(tail));
    return concatBytes(...parts);
  }

  dailyReport(options: { reset: boolean; keepOperatorTotals?: boolean }): Promise<DailyReport> {
    return this.enqueue(async () => {
      const data = `${options.reset ? "0" : "2"}${options.keepOperatorTotals ? "N" : ""}`;
      const reply = (await this.command(COMMANDS.dailyReport, fixedBytes(data))).data;
      if (reply.trim() === "") throw new DaisyFrameError("daily report reply empty");
      const [closure, ...groups] = fields(reply);
      return {
        closureNumber: integer("closure number", closure),
        groupAmountsMinor: groups.map((amount) => parseAmount(amount, this.exponent)),
      };
    });
  }

  openDrawer(): Promise<void> {
    return this.enqueue(async () => {
      await this.command(COMMANDS.openDrawer);
    });
  }

  printNonFiscal(lines: (string | Uint8Array)[]): Promise<void> {
    return this.enqueue(async () => {
      const width = this.info?.constants.charsPerLine ?? 32;
      await this.command(COMMANDS.openNonFiscal);
      try {
        for (const line of lines) await this.command(COMMANDS.printNonFiscalText, this.text(line, width));
      } finally {
        await this.command(COMMANDS.closeNonFiscal);
      }
    });
  }

  cancelReceipt(): Promise<void> {
    return this.enqueue(async () => {
      await this.command(COMMANDS.cancelReceipt);
    });
  }

  status(): Promise<{ status: DeviceStatus; problems: Problem[] }> {
    return this.enqueue(async () => {
      const { status, problems } = await this.command(COMMANDS.status);
      return { status, problems };
    });
  }

  receiptStatus(): Promise<ReceiptStatus> {
    return this.enqueue(() => this.readReceiptStatus());
  }

  private async readReceiptStatus(): Promise<ReceiptStatus> {
    const parts = fields((await this.command(COMMANDS.receiptStatus)).data);
    const amount = (index: number) => (parts[index] ? parseAmount(parts[index], this.exponent) : undefined);
    return {
      open: parts[0] === "1",
      items: integer("item count", parts[1]),
      amountMinor: amount(2) ?? 0,
      tenderedMinor: amount(3),
      remainderMinor: amount(4),
    };
  }

  dayInfo(): Promise<DayInfo> {
    return this.enqueue(async () => parseDayInfo((await this.command(COMMANDS.dayInfo)).data, this.exponent));
  }

  lastDocument(): Promise<number> {
    return this.enqueue(async () =>
      integer("last document", (await this.command(COMMANDS.lastDocument)).data),
    );
  }

  /** Lets the port go, unless another driver of the line opened it since; the next operation opens it again. */
  close(): Promise<void> {
    return this.enqueue(async () => {
      const mine = this.opened && this.queue.openedBy === this;
      this.opened = false;
      if (mine) await this.port.close();
    });
  }
}

function parseDiagnostics(text: string): Diagnostics {
  const parts = fields(text);
  if (parts.length < 6) throw new DaisyFrameError(`diagnostics reply too short: ${text}`);
  const [firmware = "", firmwareDate = "", firmwareTime = ""] = (parts[0] ?? "").split(/\s+/);
  return {
    firmware,
    firmwareDate,
    firmwareTime,
    checksum: parts[1] ?? "",
    switches: parts[2] ?? "",
    country: integer("country number", parts[3]),
    serial: parts[4] ?? "",
    fiscalMemoryNumber: parts[5] ?? "",
  };
}

function parseDayInfo(text: string, exponent = 2): DayInfo {
  const parts = fields(text);
  if (parts.length < 4) throw new DaisyFrameError(`day info reply too short: ${text}`);
  const amounts = parts.slice(0, -3).map((amount) => parseAmount(amount, exponent));
  return {
    cashMinor: amounts[0] ?? 0,
    paymentsMinor: amounts.slice(1),
    lastZNumber: integer("last Z number", parts[parts.length - 3]),
    nextDocumentNumber: integer("next document number", parts[parts.length - 2]),
    ...(/^\d+$/.test(parts[parts.length - 1] ?? "") && { fiscalReceipts: Number(parts[parts.length - 1]) }),
  };
}
