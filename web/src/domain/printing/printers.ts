// The venue's printers, and which of them this device drives. Every printer is driven by one device alone,
// which is what keeps a document from printing twice.

import type {
  PaperSheet,
  PrinterDef,
  PrinterEncoding,
  PrinterTarget,
  PrinterTransport,
  PaperWidth as StoredPaperWidth,
} from "@/native/bindings.gen";
import type { Kept } from "@/native/settings";
import { venueSettings } from "@/native/settings.gen";
import { deviceId, deviceRole } from "../device";
import { asText } from "../json-readers";
import { documentSetting, getSetting } from "../settings";

export const TRANSPORTS = ["network", "usb", "local", "document"] as const satisfies PrinterTransport[];
export const PRINTER_ROLES = ["receipt", "kitchen", "report"] as const;
export const PAPER_WIDTHS = ["80mm", "57mm"] as const satisfies StoredPaperWidth[];
/** "translit-ka" is an older name of "translit". */
export const ENCODINGS = [
  "ascii",
  "translit",
  "utf8",
  "cp852",
  "translit-ka",
] as const satisfies PrinterEncoding[];
export const SHEETS = ["a4", "letter"] as const satisfies PaperSheet[];

export type Transport = PrinterTransport;
export type PrinterRole = (typeof PRINTER_ROLES)[number];
export type PaperWidth = StoredPaperWidth;
export type Encoding = PrinterEncoding;
export type Sheet = PaperSheet;

export const DEFAULT_PORT = 9100;
/** As an owner: whichever device is the master. */
export const MASTER_OWNER = "master";

/** What a layout has to know of a receipt printer. */
export interface Roll {
  paperWidth: PaperWidth;
  encoding: Encoding;
  cutFeedLines: number;
}

export const DEFAULT_ROLL: Roll = { paperWidth: "80mm", encoding: "ascii", cutFeedLines: 4 };

export interface Printer extends Roll {
  id: string;
  name: string;
  /** "local" is a print queue that takes raw bytes, "document" an office printer that takes pages. */
  transport: Transport;
  /** A host or a queue's name. An office printer without one is the system's default printer. */
  address?: string;
  port?: number;
  vendorId?: number;
  productId?: number;
  roles: PrinterRole[];
  ownerDeviceId: string;
  sheet?: Sheet;
}

function readPrinter(stored: Kept<PrinterDef>): Printer[] {
  const id = asText(stored.id);
  if (!id) return [];
  const within = (value: number | null | undefined, least: number, most: number) =>
    value != null && value >= least && value <= most ? value : undefined;
  return [
    {
      ...stored,
      id,
      name: asText(stored.name) ?? id,
      transport: stored.transport ?? "network",
      address: asText(stored.address)?.trim(),
      port: within(stored.port, 1, 0xffff),
      vendorId: stored.vendorId ?? undefined,
      productId: stored.productId ?? undefined,
      roles: PRINTER_ROLES.filter((role) => stored.roles?.includes(role)),
      ownerDeviceId: asText(stored.ownerDeviceId) ?? MASTER_OWNER,
      paperWidth: stored.paperWidth ?? DEFAULT_ROLL.paperWidth,
      encoding: stored.encoding ?? DEFAULT_ROLL.encoding,
      cutFeedLines: within(stored.cutFeedLines, 2, 8) ?? DEFAULT_ROLL.cutFeedLines,
      sheet: stored.sheet ?? undefined,
    },
  ];
}

export const printers = documentSetting(
  venueSettings.printers,
  (stored) => stored.flatMap(readPrinter),
  "venue_config printers does not parse",
);

/** Where its bytes go. An office printer has no such place, nor has one that is not fully set up. */
export function targetOf(printer: Printer): PrinterTarget | undefined {
  const { transport, address, port = DEFAULT_PORT, vendorId, productId } = printer;
  if (transport === "network" && address) return { kind: "network", host: address, port };
  if (transport === "local" && address) return { kind: "system", name: address };
  if (transport === "usb" && vendorId !== undefined && productId !== undefined)
    return { kind: "usb", vendorId, productId };
  return undefined;
}

function isDrivenHere({ ownerDeviceId }: { ownerDeviceId: string }): boolean {
  return ownerDeviceId === MASTER_OWNER ? deviceRole() === "master" : ownerDeviceId === deviceId();
}

function rollPrintersHere(): Printer[] {
  return getSetting(printers).filter((printer) => isDrivenHere(printer) && targetOf(printer));
}

/** The printer of a station or of the drawer, if this device can print on it. */
export function printerHere(printerId: string | undefined): Printer | undefined {
  return rollPrintersHere().find(({ id }) => id === printerId);
}

export function receiptPrinter(): Printer | undefined {
  return rollPrintersHere().find(({ roles }) => roles.includes("receipt"));
}

export function reportPrinter(): Printer | undefined {
  return rollPrintersHere().find(({ roles }) => roles.includes("report")) ?? receiptPrinter();
}

export function officePrinter(): Printer | undefined {
  return getSetting(printers).find((printer) => printer.transport === "document" && isDrivenHere(printer));
}
