// The byte level of the fiscal device's serial protocol: frames, replies, status bytes and the way the device
// writes amounts, quantities and percentages.

import { joinBytes } from "@/base/bytes";

export class DaisyFrameError extends Error {
  /** What came from the port that could not be read as a reply. */
  readonly bytes: Uint8Array;
  constructor(message: string, bytes: Uint8Array = new Uint8Array()) {
    super(message);
    this.name = "DaisyFrameError";
    this.bytes = bytes;
  }
}

export class DaisyValueError extends Error {
  override name = "DaisyValueError";
}

export const START = 0x01;
export const END = 0x03;
export const STATUS_MARK = 0x04;
export const BODY_END = 0x05;
export const NAK = 0x15;
export const SYN = 0x16;

const MAX_DATA = 200;
const MAX_SEQUENCE = 95;

export const COMMANDS = {
  openNonFiscal: 0x26,
  closeNonFiscal: 0x27,
  printNonFiscalText: 0x2a,
  paperFeed: 0x2c,
  paperCut: 0x2d,
  openFiscal: 0x30,
  sale: 0x31,
  subtotal: 0x33,
  total: 0x35,
  printFiscalText: 0x36,
  closeFiscal: 0x38,
  getDateTime: 0x3e,
  dailyReport: 0x45,
  status: 0x4a,
  receiptStatus: 0x4c,
  diagnostics: 0x5a,
  taxRates: 0x61,
  openDrawer: 0x6a,
  printDuplicate: 0x6d,
  dayInfo: 0x6e,
  lastDocument: 0x71,
  constants: 0x80,
  cancelReceipt: 0x82,
} as const;

/** Commands the device may spend a long time on, answering SYN meanwhile. */
export const LONG_RUNNING: ReadonlySet<number> = new Set([COMMANDS.dailyReport, COMMANDS.printDuplicate]);

/** Asked whatever state the device is in: a blocking problem alone does not refuse them. */
export const QUERIES: ReadonlySet<number> = new Set([
  COMMANDS.status,
  COMMANDS.receiptStatus,
  COMMANDS.diagnostics,
  COMMANDS.constants,
  COMMANDS.taxRates,
  COMMANDS.dayInfo,
  COMMANDS.lastDocument,
  COMMANDS.getDateTime,
]);

export const PAYMENT_CODES = { cash: "P", type1: "N", type2: "C", type3: "D", type4: "E" } as const;
export type PaymentCode = (typeof PAYMENT_CODES)[keyof typeof PAYMENT_CODES];

export function hex(code: number): string {
  return code.toString(16).toUpperCase().padStart(2, "0");
}

export function nextSequence(sequence: number): number {
  return sequence >= MAX_SEQUENCE ? 0 : sequence + 1;
}

/** The sum of the bytes, as four nibble bytes from the most significant, each nibble plus 0x30. */
export function checksum(bytes: Uint8Array): Uint8Array {
  let sum = 0;
  for (const byte of bytes) sum = (sum + byte) & 0xffff;
  return Uint8Array.of(
    (sum >> 12) + 0x30,
    ((sum >> 8) & 0xf) + 0x30,
    ((sum >> 4) & 0xf) + 0x30,
    (sum & 0xf) + 0x30,
  );
}

export function buildFrame(
  sequence: number,
  command: number,
  data: Uint8Array = new Uint8Array(),
): Uint8Array {
  if (!Number.isInteger(command) || command < 0 || command > 0xff)
    throw new DaisyFrameError(`command out of range: ${command}`);
  if (!Number.isInteger(sequence) || sequence < 0 || sequence > MAX_SEQUENCE)
    throw new DaisyFrameError(`sequence out of range: ${sequence}`);
  if (data.length > MAX_DATA) throw new DaisyFrameError(`data too long: ${data.length} > ${MAX_DATA}`);
  const body = new Uint8Array(4 + data.length);
  body.set([0x24 + data.length, 0x20 + sequence, command], 0);
  body.set(data, 3);
  body[body.length - 1] = BODY_END;
  const frame = new Uint8Array(body.length + 6);
  frame[0] = START;
  frame.set(body, 1);
  frame.set(checksum(body), body.length + 1);
  frame[frame.length - 1] = END;
  return frame;
}

export type Piece =
  | { kind: "nak" }
  | { kind: "syn" }
  | { kind: "frame"; bytes: Uint8Array }
  | { kind: "noise"; bytes: Uint8Array };

/** Cuts the buffer after every NAK, SYN and end byte; what follows the last cut is kept for later. */
export function splitPieces(buffer: Uint8Array): { pieces: Piece[]; rest: Uint8Array } {
  const pieces: Piece[] = [];
  let start = 0;
  for (let index = 0; index < buffer.length; index++) {
    const byte = buffer[index];
    if (byte !== NAK && byte !== SYN && byte !== END) continue;
    const bytes = buffer.slice(start, index + 1);
    start = index + 1;
    if (byte === NAK) pieces.push({ kind: "nak" });
    else if (byte === SYN) pieces.push({ kind: "syn" });
    else pieces.push({ kind: bytes[0] === START ? "frame" : "noise", bytes });
  }
  return { pieces, rest: buffer.slice(start) };
}

export interface Reply {
  sequence: number;
  command: number;
  data: Uint8Array;
  status: Uint8Array;
}

export function parseReply(frame: Uint8Array): Reply {
  if (frame.length < 12 || frame[0] !== START || frame[frame.length - 1] !== END)
    throw new DaisyFrameError("not a packed reply", frame);
  const mark = frame.indexOf(STATUS_MARK, 4);
  const bodyEnd = mark < 0 ? -1 : frame.indexOf(BODY_END, mark + 7);
  if (mark < 0 || bodyEnd < 0) throw new DaisyFrameError("reply markers missing or out of order", frame);
  const expected = checksum(frame.subarray(1, bodyEnd + 1));
  const given = frame.subarray(bodyEnd + 1, bodyEnd + 5);
  if (given.length !== 4 || expected.some((byte, index) => byte !== given[index]))
    throw new DaisyFrameError("checksum mismatch", frame);
  return {
    sequence: (frame[2] ?? 0) - 0x20,
    command: frame[3] ?? 0,
    data: frame.slice(4, mark),
    status: frame.slice(mark + 1, mark + 7),
  };
}

const STATUS_BITS = [
  ["generalError", 0, 5],
  ["printerError", 0, 4],
  ["noExternalDisplay", 0, 3],
  ["clockNotSet", 0, 2],
  ["invalidCommand", 0, 1],
  ["syntaxError", 0, 0],
  ["wrongPassword", 1, 6],
  ["cutterError", 1, 5],
  ["resetMemory", 1, 2],
  ["prohibitedInMode", 1, 1],
  ["sumOverflow", 1, 0],
  ["printAllowed", 2, 6],
  ["nonFiscalReceiptOpen", 2, 5],
  ["ejtLowPaper", 2, 4],
  ["fiscalReceiptOpen", 2, 3],
  ["noControlPaper", 2, 2],
  ["lowPaper", 2, 1],
  ["noPaper", 2, 0],
  ["fiscalMemoryError", 4, 5],
  ["fiscalMemoryFull", 4, 4],
  ["fiscalMemoryNearlyFull", 4, 3],
  ["fiscalMemoryInvalidRecord", 4, 2],
  ["fiscalMemoryWriteError", 4, 0],
  ["fiscalMemoryReady", 5, 6],
  ["mrcProgrammed", 5, 5],
  ["taxRatesProgrammed", 5, 4],
  ["fiscalized", 5, 3],
  ["fiscalMemoryOverflowed", 5, 0],
] as const;

export type StatusFlag = (typeof STATUS_BITS)[number][0];
export type DeviceStatus = Record<StatusFlag, boolean> & { errorNumber: number; raw: Uint8Array };

export function decodeStatus(raw: Uint8Array): DeviceStatus {
  if (raw.length !== 6) throw new DaisyFrameError(`status must be 6 bytes, got ${raw.length}`, raw);
  const flags = Object.fromEntries(
    STATUS_BITS.map(([key, byte, bit]) => [key, ((raw[byte] ?? 0) & (1 << bit)) !== 0]),
  );
  return { ...(flags as Record<StatusFlag, boolean>), errorNumber: (raw[3] ?? 0) & 0x7f, raw: raw.slice() };
}

export interface Problem {
  code: string;
  blocking: boolean;
  errorNumber?: number;
}

const BLOCKING: readonly [string, StatusFlag][] = [
  ["no_paper", "noPaper"],
  ["printer_error", "printerError"],
  ["fiscal_memory_full", "fiscalMemoryFull"],
  ["fiscal_memory_overflowed", "fiscalMemoryOverflowed"],
  ["fiscal_memory_write_error", "fiscalMemoryWriteError"],
  ["fiscal_memory_invalid_record", "fiscalMemoryInvalidRecord"],
  ["clock_not_set", "clockNotSet"],
  ["wrong_password", "wrongPassword"],
  ["prohibited_in_mode", "prohibitedInMode"],
  ["sum_overflow", "sumOverflow"],
  ["invalid_command", "invalidCommand"],
  ["syntax_error", "syntaxError"],
  ["reset_memory", "resetMemory"],
];

const WARNINGS: readonly [string, StatusFlag][] = [
  ["no_control_paper", "noControlPaper"],
  ["low_paper", "lowPaper"],
  ["ejt_low_paper", "ejtLowPaper"],
  ["fiscal_memory_nearly_full", "fiscalMemoryNearlyFull"],
  ["cutter_error", "cutterError"],
];

export function statusProblems(status: DeviceStatus): Problem[] {
  const problems: Problem[] = BLOCKING.filter(([, flag]) => status[flag]).map(([code]) => ({
    code,
    blocking: true,
  }));
  if (status.errorNumber !== 0)
    problems.push({ code: "device_error", blocking: true, errorNumber: status.errorNumber });
  for (const [code, flag] of WARNINGS) if (status[flag]) problems.push({ code, blocking: false });
  return problems;
}

// Fields of a command's data.

/** Operator, password, codes and numbers: one byte per character, seven bits each. */
export function fixedBytes(text: string): Uint8Array {
  return Uint8Array.from(text, (char) => char.charCodeAt(0) & 0x7f);
}

/**
 * Whether a text reaches the device as typed in a fixed part: a control character would split a field or a frame,
 * and a character beyond seven bits would arrive as another one.
 */
export function fitsFixedPart(text: string): boolean {
  return /^[\x20-\x7e]*$/.test(text);
}

const encoder = new TextEncoder();

/**
 * Names, notes and printed lines. TAB, LF and the framing bytes delimit fields and frames, so every control character
 * is blanked before the text is cut to the device's field length.
 */
export function textBytes(text: string, maxChars: number): Uint8Array {
  const chars = Array.from(text.replace(/\p{Cc}/gu, " ")).slice(0, Math.max(0, maxChars));
  return encoder.encode(chars.join(""));
}

export function concatBytes(...parts: Uint8Array[]): Uint8Array {
  return joinBytes(parts);
}

const AMOUNT_DIGITS = 8;

function checkExponent(exponent: number) {
  if (!Number.isInteger(exponent) || exponent < 0 || exponent > 4)
    throw new DaisyValueError(`unsupported currency exponent: ${exponent}`);
}

/** Minor units as the device writes them: 1234 is 12.34 at the usual exponent of 2. */
export function formatAmount(minor: number, exponent = 2): string {
  checkExponent(exponent);
  if (!Number.isSafeInteger(minor)) throw new DaisyValueError(`amount must be an integer: ${minor}`);
  const digits = Math.abs(minor)
    .toString()
    .padStart(exponent + 1, "0");
  const whole = digits.slice(0, digits.length - exponent);
  const text =
    (minor < 0 ? "-" : "") + whole + (exponent > 0 ? `.${digits.slice(digits.length - exponent)}` : "");
  if (digits.length > AMOUNT_DIGITS)
    throw new DaisyValueError(`amount exceeds the device's 8 digits: ${text}`);
  return text;
}

export function parseAmount(text: string, exponent = 2): number {
  checkExponent(exponent);
  const trimmed = text.trim();
  const match = /^([+-]?)(\d*)(?:\.(\d*))?$/.exec(trimmed);
  const whole = match?.[2] ?? "";
  const fraction = match?.[3] ?? "";
  if (!match || whole + fraction === "") throw new DaisyValueError(`not an amount: ${JSON.stringify(text)}`);
  if (fraction.length > exponent)
    throw new DaisyValueError(`amount has more decimals than the currency: ${trimmed}`);
  const value = Number((whole || "0") + fraction.padEnd(exponent, "0"));
  if (!Number.isSafeInteger(value)) throw new DaisyValueError(`amount out of range: ${trimmed}`);
  return match[1] === "-" && value !== 0 ? -value : value;
}

/** Thousandths of a unit: whole units without decimals, others with three. */
export function formatQuantity(milli: number): string {
  if (!Number.isSafeInteger(milli) || milli <= 0)
    throw new DaisyValueError(`quantity must be a positive integer of thousandths: ${milli}`);
  const whole = Math.floor(milli / 1000);
  const rest = milli % 1000;
  return rest === 0 ? `${whole}` : `${whole}.${rest.toString().padStart(3, "0")}`;
}

/** Basis points, written as a percentage with two decimals. */
export function formatPercent(basisPoints: number): string {
  if (!Number.isInteger(basisPoints))
    throw new DaisyValueError(`percent must be basis points: ${basisPoints}`);
  if (basisPoints <= -10000 || basisPoints >= 10000)
    throw new DaisyValueError(`percent outside the device's ±99.99 range: ${basisPoints}`);
  const absolute = Math.abs(basisPoints);
  const hundredths = (absolute % 100).toString().padStart(2, "0");
  return `${basisPoints < 0 ? "-" : ""}${Math.floor(absolute / 100)}.${hundredths}`;
}
