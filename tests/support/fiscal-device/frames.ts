// The fiscal device's framing, as the device sees it: the frames the till sends, the replies it sends back,
// their checksum, the six status bytes and the device's way of writing amounts. Written from the protocol's
// description alone, apart from the till's own driver, so that the two check each other.

export const START = 0x01;
export const END = 0x03;
export const STATUS_MARK = 0x04;
export const BODY_END = 0x05;
export const NAK = 0x15;
export const SYN = 0x16;

/**
 * The command codes by the names the till's driver uses for them. Spelled again here, not taken from the driver:
 * were the two tables one, a code that the driver got wrong would be this device's too, and no test would see it.
 */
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

export type CommandName = keyof typeof COMMANDS;

const NAMES = new Map<number, CommandName>(
  Object.entries(COMMANDS).map(([name, code]) => [code, name as CommandName]),
);

/** The name of a command code, or its code in hex for one the device does not know. */
export function commandName(code: number): string {
  return NAMES.get(code) ?? `0x${code.toString(16).padStart(2, "0")}`;
}

/** The sum of `bytes` modulo 65536 as four bytes, one a nibble from the most significant, each plus 0x30. */
export function checksum(bytes: Uint8Array): number[] {
  let sum = 0;
  for (const byte of bytes) sum = (sum + byte) % 65536;
  return [12, 8, 4, 0].map((shift) => ((sum >> shift) & 0x0f) + 0x30);
}

/** A frame as the till sends it. */
export function requestFrame(sequence: number, command: number, data: Uint8Array = new Uint8Array()): Buffer {
  const body = Buffer.from([0x24 + data.length, 0x20 + sequence, command, ...data, BODY_END]);
  return Buffer.from([START, ...body, ...checksum(body), END]);
}

/** A reply as the device sends it: the length counts every byte from itself through the 0x05, plus 0x20. */
export function replyFrame(sequence: number, command: number, data: Uint8Array, status: Uint8Array): Buffer {
  const length = 0x20 + 3 + data.length + 1 + status.length + 1;
  const body = Buffer.from([length, 0x20 + sequence, command, ...data, STATUS_MARK, ...status, BODY_END]);
  return Buffer.from([START, ...body, ...checksum(body), END]);
}

export interface Request {
  sequence: number;
  command: number;
  data: Buffer;
}

/** The till's frame, or why the device refuses it (and answers NAK). */
export function readRequest(frame: Buffer): Request | string {
  if (frame.length < 10 || frame[0] !== START || frame.at(-1) !== END) return "not a frame";
  const length = frame[1] ?? 0;
  const dataLength = length - 0x24;
  if (dataLength < 0 || dataLength > 200 || frame.length !== dataLength + 10)
    return "length byte does not fit";
  if (frame[4 + dataLength] !== BODY_END) return "body end missing";
  const body = frame.subarray(1, 5 + dataLength);
  const expected = checksum(body);
  if (!expected.every((byte, index) => frame[5 + dataLength + index] === byte)) return "checksum mismatch";
  const sequence = (frame[2] ?? 0) - 0x20;
  if (sequence < 0 || sequence > 95) return "sequence out of range";
  return { sequence, command: frame[3] ?? 0, data: Buffer.from(frame.subarray(4, 4 + dataLength)) };
}

/** The conditions that the six status bytes report; what a command did wrong is added for its reply alone. */
export interface StatusBits {
  generalError?: boolean;
  printerError?: boolean;
  noExternalDisplay?: boolean;
  clockNotSet?: boolean;
  invalidCommand?: boolean;
  syntaxError?: boolean;
  wrongPassword?: boolean;
  cutterError?: boolean;
  resetMemory?: boolean;
  prohibitedInMode?: boolean;
  sumOverflow?: boolean;
  printAllowed?: boolean;
  nonFiscalReceiptOpen?: boolean;
  ejtLowPaper?: boolean;
  fiscalReceiptOpen?: boolean;
  noControlPaper?: boolean;
  lowPaper?: boolean;
  noPaper?: boolean;
  errorNumber?: number;
  fiscalMemoryError?: boolean;
  fiscalMemoryFull?: boolean;
  fiscalMemoryNearlyFull?: boolean;
  fiscalMemoryInvalidRecord?: boolean;
  fiscalMemoryWriteError?: boolean;
  fiscalMemoryReady?: boolean;
  mrcProgrammed?: boolean;
  taxRatesProgrammed?: boolean;
  fiscalized?: boolean;
  fiscalMemoryOverflowed?: boolean;
}

type Flag = Exclude<keyof StatusBits, "errorNumber">;

/** Byte and bit of each flag. */
export const STATUS_LAYOUT: Record<Flag, [number, number]> = {
  generalError: [0, 5],
  printerError: [0, 4],
  noExternalDisplay: [0, 3],
  clockNotSet: [0, 2],
  invalidCommand: [0, 1],
  syntaxError: [0, 0],
  wrongPassword: [1, 6],
  cutterError: [1, 5],
  resetMemory: [1, 2],
  prohibitedInMode: [1, 1],
  sumOverflow: [1, 0],
  printAllowed: [2, 6],
  nonFiscalReceiptOpen: [2, 5],
  ejtLowPaper: [2, 4],
  fiscalReceiptOpen: [2, 3],
  noControlPaper: [2, 2],
  lowPaper: [2, 1],
  noPaper: [2, 0],
  fiscalMemoryError: [4, 5],
  fiscalMemoryFull: [4, 4],
  fiscalMemoryNearlyFull: [4, 3],
  fiscalMemoryInvalidRecord: [4, 2],
  fiscalMemoryWriteError: [4, 0],
  fiscalMemoryReady: [5, 6],
  mrcProgrammed: [5, 5],
  taxRatesProgrammed: [5, 4],
  fiscalized: [5, 3],
  fiscalMemoryOverflowed: [5, 0],
};

/**
 * The six status bytes. Bit 7 of each is always set, as the device sends them, so that no status byte can be
 * taken for a framing byte; the error number is the low seven bits of byte 3.
 */
export function statusBytes(bits: StatusBits): Buffer {
  const bytes = Buffer.alloc(6, 0x80);
  for (const [flag, [index, bit]] of Object.entries(STATUS_LAYOUT) as [Flag, [number, number]][]) {
    if (bits[flag]) bytes[index] = (bytes[index] ?? 0x80) | (1 << bit);
  }
  bytes[3] = 0x80 | ((bits.errorNumber ?? 0) & 0x7f);
  return bytes;
}

/** Minor units with two decimals, as the device prints and answers them: 1234 is "12.34", -5 is "-0.05". */
export function amountText(minor: number): string {
  const digits = String(Math.abs(minor)).padStart(3, "0");
  return `${minor < 0 ? "-" : ""}${digits.slice(0, -2)}.${digits.slice(-2)}`;
}

/** What the till writes as an amount, in minor units; null for anything the device would refuse. */
export function readAmount(text: string): number | null {
  const match = /^(-?)(\d{1,8})(?:\.(\d{1,2}))?$/.exec(text);
  if (!match) return null;
  const [, sign, whole = "", decimals = ""] = match;
  // Eight digits at most, the decimals counted.
  if (whole.length + decimals.length > 8) return null;
  const minor = Number(whole) * 100 + Number(decimals.padEnd(2, "0"));
  return sign ? -minor : minor;
}

/** A quantity in thousandths ("2", "1.500"), or null. */
export function readQuantity(text: string): number | null {
  const match = /^(\d{1,5})(?:\.(\d{1,3}))?$/.exec(text);
  if (!match) return null;
  const quantity = Number(match[1]) * 1000 + Number((match[2] ?? "").padEnd(3, "0"));
  return quantity > 0 ? quantity : null;
}

/** A percentage in basis points ("12.50", "-5.00"), or null beyond ±99.99. */
export function readPercent(text: string): number | null {
  const match = /^(-?)(\d{1,2})\.(\d{2})$/.exec(text);
  if (!match) return null;
  const points = Number(match[2]) * 100 + Number(match[3]);
  return match[1] ? -points : points;
}

/** Rounds half away from zero, as the device rounds a line's amount. */
export function roundMinor(value: number): number {
  return Math.sign(value) * Math.round(Math.abs(value));
}
