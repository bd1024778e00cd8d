// The rules of the printers page: what this computer has attached, how a new printer is named, and what a
// printer's answers to the identification queries mean. Nothing here touches a device.

import { DEFAULT_PORT, DEFAULT_ROLL, type Printer, type Transport } from "@/domain/printing/printers";
import type { SystemPrinterInfo, UsbDeviceInfo } from "@/native/bindings.gen";

/** A printer that this computer has, as the page offers it. */
export interface FoundPrinter {
  /** "usb:04b8:0e15" or "local:" and the queue's name in lower case. */
  key: string;
  transport: "usb" | "local";
  label: string;
  detail: string;
  vendorId?: number;
  productId?: number;
  queue?: string;
  isDefault?: boolean;
  /** The names of configured printers that are this one. */
  alsoConfigured: string[];
}

export const hex4 = (id: number) => id.toString(16).padStart(4, "0");

function usbKey(vendorId: number, productId: number): string {
  return `usb:${hex4(vendorId)}:${hex4(productId)}`;
}

/** The key of a configured printer, when it names a device this computer could have. */
export function keyOf(printer: Printer): string | undefined {
  if (printer.transport === "usb" && printer.vendorId !== undefined && printer.productId !== undefined)
    return usbKey(printer.vendorId, printer.productId);
  if (printer.transport === "local" && printer.address) return `local:${printer.address.toLowerCase()}`;
  return undefined;
}

export interface FoundTexts {
  /** "Print queue · {{port}}" */
  queueDetail(port: string): string;
}

/** What the two lists answered, in the page's shape. USB printers come first. */
export function foundPrinters(
  usb: UsbDeviceInfo[],
  queues: SystemPrinterInfo[],
  configured: Printer[],
  texts: FoundTexts,
): FoundPrinter[] {
  const usedBy = (key: string) =>
    configured.filter((printer) => keyOf(printer) === key).map(({ name }) => name);
  const fromUsb = usb.map(({ vendorId, productId, description }): FoundPrinter => {
    const key = usbKey(vendorId, productId);
    return {
      key,
      transport: "usb",
      label: description,
      detail: `USB · ${hex4(vendorId)}:${hex4(productId)}`,
      vendorId,
      productId,
      alsoConfigured: usedBy(key),
    };
  });
  const fromQueues = queues.map(({ name, driverName, portName, isDefault }): FoundPrinter => {
    const key = `local:${name.toLowerCase()}`;
    return {
      key,
      transport: "local",
      label: name,
      detail: [texts.queueDetail(portName || name), driverName].filter(Boolean).join(" · "),
      queue: name,
      isDefault,
      alsoConfigured: usedBy(key),
    };
  });
  return [...fromUsb, ...fromQueues];
}

/** The first group of a random UUID. */
function newPrinterId(): string {
  return crypto.randomUUID().split("-")[0] ?? "";
}

/** `wanted`, or "Printer" when blank, followed by " 2" to " 99" when another printer has it already. */
export function uniqueName(wanted: string, taken: string[]): string {
  const base = wanted.trim() || "Printer";
  const used = new Set(taken.map((name) => name.trim().toLowerCase()));
  if (!used.has(base.toLowerCase())) return base;
  for (let n = 2; n <= 99; n++) if (!used.has(`${base} ${n}`.toLowerCase())) return `${base} ${n}`;
  return base;
}

const freshRecord = (transport: Transport): Printer => ({
  id: newPrinterId(),
  name: "",
  transport,
  roles: ["receipt"],
  ownerDeviceId: "master",
  ...DEFAULT_ROLL,
});

/** A network printer on the usual port, not yet named. */
export function blankPrinter(): Printer {
  return { ...freshRecord("network"), port: DEFAULT_PORT };
}

/** A new printer for an attached one, named after it. */
export function printerFor(found: FoundPrinter, configured: Printer[]): Printer {
  const record = {
    ...freshRecord(found.transport),
    name: uniqueName(
      found.label,
      configured.map((p) => p.name),
    ),
  };
  return found.transport === "usb"
    ? { ...record, vendorId: found.vendorId, productId: found.productId }
    : { ...record, address: found.queue };
}

/** A USB id as typed, in hexadecimal; undefined when it is not one. */
export function parseUsbId(typed: string): number | undefined {
  const text = typed.trim().replace(/^0x/i, "");
  if (!/^[0-9a-f]{1,4}$/i.test(text)) return undefined;
  return Number.parseInt(text, 16);
}

const isPort = (text: string) => /^\d{1,5}$/.test(text) && Number(text) >= 1 && Number(text) <= 0xffff;
const HOST_NAME = /^[\p{L}\p{N}._-]+$/u;
const IPV6 = /^[0-9a-f]*:[0-9a-f:.]*(%[\w.-]+)?$/i;

/** Why a typed network address cannot be a printer's: the field it is about, the text's key and its values. */
export interface AddressProblem {
  field: "host" | "port";
  key: "host_blank" | "host_spaces" | "host_not_address" | "port_in_host" | "port_bad";
  values?: Record<string, string>;
}

/**
 * A network printer's address as typed. A port typed after the host ("printer.local:9101", "[fe80::1]:9100")
 * is taken off it and wins over the port box; an empty port box is the usual port. Nothing is guessed: a text
 * that no printer could be reached at is refused with the reason.
 */
export function readNetworkAddress(
  typedHost: string,
  typedPort: string,
): { host: string; port: number } | { problem: AddressProblem } {
  const typed = typedHost.trim();
  if (!typed) return { problem: { field: "host", key: "host_blank" } };
  if (/\s/.test(typed)) return { problem: { field: "host", key: "host_spaces" } };
  // A web address or a path, as a browser shows it: no printer is reached that way.
  if (typed.includes("/"))
    return { problem: { field: "host", key: "host_not_address", values: { host: typed } } };

  const bracketed = /^\[([^\]]*)\](?::(.*))?$/.exec(typed);
  const colons = typed.split(":").length - 1;
  const [host, portInHost] = bracketed
    ? [bracketed[1] ?? "", bracketed[2]]
    : colons === 1
      ? (typed.split(":") as [string, string])
      : [typed, undefined];
  if (portInHost !== undefined && !isPort(portInHost))
    return { problem: { field: "host", key: "port_in_host", values: { port: portInHost } } };
  if (!host) return { problem: { field: "host", key: "host_blank" } };
  if (!(HOST_NAME.test(host) || (IPV6.test(host) && (bracketed || colons > 1))))
    return { problem: { field: "host", key: "host_not_address", values: { host } } };

  if (portInHost !== undefined) return { host, port: Number(portInHost) };
  const port = readPort(typedPort);
  return port === undefined ? { problem: { field: "port", key: "port_bad" } } : { host, port };
}

/** A port box as typed: empty is the usual port; undefined when the text is no port. */
export function readPort(typed: string): number | undefined {
  const text = typed.trim();
  if (!text) return DEFAULT_PORT;
  return isPort(text) ? Number(text) : undefined;
}

/** A printer's list with `record` in the place of the one with its id, or at its end. */
export function withPrinter(list: Printer[], record: Printer): Printer[] {
  return list.some(({ id }) => id === record.id)
    ? list.map((printer) => (printer.id === record.id ? record : printer))
    : [...list, record];
}

// Identification: GS I n for the head's texts, DLE EOT n for its status.

export const IDENTITY_QUERIES = [
  ["firmware", 65],
  ["manufacturer", 66],
  ["model", 67],
  ["serial", 68],
  ["fontLanguage", 69],
] as const;

export type IdentityField = (typeof IDENTITY_QUERIES)[number][0];
export type PrinterIdentity = Partial<Record<IdentityField, string>>;

export interface PrinterStatus {
  online: boolean;
  paperOut: boolean;
  paperNearEnd: boolean;
  coverOpen: boolean;
  error: boolean;
  drawerHigh: boolean;
}

export const identityQuery = (n: number) => [29, 73, n];
export const PRINTER_STATUS_QUERY = [16, 4, 1];
export const PAPER_STATUS_QUERY = [16, 4, 4];

/** An answer to GS I as text: a leading "_" dropped, printable ASCII kept, trimmed. */
export function identityText(reply: number[]): string {
  const bytes = reply[0] === 95 ? reply.slice(1) : reply;
  return String.fromCharCode(...bytes.filter((byte) => byte >= 32 && byte <= 126)).trim();
}

/** What the two status bytes say; none when neither query was answered. */
export function printerStatus(
  printerReply: number[] | undefined,
  paperReply: number[] | undefined,
): PrinterStatus | undefined {
  const answered = (reply: number[] | undefined) => reply !== undefined && reply.length > 0;
  if (!answered(printerReply) && !answered(paperReply)) return undefined;
  const p = printerReply?.[0] ?? 0;
  const r = paperReply?.[0] ?? 0;
  return {
    online: answered(printerReply) && (p & 8) === 0,
    paperOut: (r & 96) === 96,
    paperNearEnd: (r & 12) === 12,
    coverOpen: (p & 32) !== 0,
    error: (p & 64) !== 0,
    drawerHigh: (p & 4) !== 0,
  };
}

export type StatusLabel = "none" | "offline" | "paper_out" | "cover_open" | "paper_low" | "error" | "ready";

/** The badge of a status, the gravest first. */
export function statusLabel(status: PrinterStatus | undefined): StatusLabel {
  if (!status) return "none";
  if (!status.online) return "offline";
  if (status.paperOut) return "paper_out";
  if (status.coverOpen) return "cover_open";
  if (status.paperNearEnd) return "paper_low";
  if (status.error) return "error";
  return "ready";
}

const NARROW_FONT_SETS = ["CHINA", "GB", "BIG5", "JAPAN", "KANJI", "SHIFT", "KOREA", "HANGUL", "THAI"];

/** Whether a head's font set carries only its own script, so that accented Latin would be lost. */
export function isNarrowFontSet(fontLanguage: string | undefined): boolean {
  const name = fontLanguage?.toUpperCase() ?? "";
  return NARROW_FONT_SETS.some((set) => name.includes(set));
}

/** How long ago a printer was asked, as the page words it. */
export function askedAgo(askedAt: number, now: number): { key: string; count?: number } {
  const minutes = Math.floor((now - askedAt) / 60_000);
  if (minutes < 1) return { key: "asked_just_now" };
  if (minutes < 60) return { key: "asked_minutes", count: minutes };
  const hours = Math.floor(minutes / 60);
  if (hours <= 12) return { key: "asked_hours", count: hours };
  return { key: "asked_long_ago" };
}
