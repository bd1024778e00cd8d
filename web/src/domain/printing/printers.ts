// The venue's printers, and which of them this device drives. Every printer is driven by one device alone,
// which is what keeps a document from printing twice.

import type { PrinterTarget } from "@/native/bindings.gen";
import { venueSettings } from "@/native/settings.gen";
import { deviceId, deviceRole } from "../device";
import { asChoice, asInteger, asList, asRows, asText, type Fields } from "../documents";
import { documentSetting, getSetting } from "../settings";

export const TRANSPORTS = ["network", "usb", "local", "document"] as const;
export const PRINTER_ROLES = ["receipt", "kitchen", "report"] as const;
export const PAPER_WIDTHS = ["80mm", "57mm"] as const;
/** "translit-ka" is an older name of "translit". */
export const ENCODINGS = ["ascii", "translit", "utf8", "cp852", "translit-ka"] as const;
export const SHEETS = ["a4", "letter"] as const;

export type Transport = (typeof TRANSPORTS)[number];
export type PrinterRole = (typeof PRINTER_ROLES)[number];
export type PaperWidth = (typeof PAPER_WIDTHS)[number];
export type Encoding = (typeof ENCODINGS)[number];
export type Sheet = (typeof SHEETS)[number];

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

function readPrinter(row: Fields): Printer[] {
  const id = asText(row.id);
  if (!id) return [];
  return [
    {
      ...row,
      id,
      name: asText(row.name) ?? id,
      transport: asChoice(row.transport, TRANSPORTS) ?? "network",
      address: asText(row.address)?.trim(),
      port: asInteger(row.port, 1, 0xffff),
      vendorId: asInteger(row.vendorId, 0, 0xffff),
      productId: asInteger(row.productId, 0, 0xffff),
      roles: PRINTER_ROLES.filter((role) => asList(row.roles).includes(role)),
      ownerDeviceId: asText(row.ownerDeviceId) ?? MASTER_OWNER,
      paperWidth: asChoice(row.paperWidth, PAPER_WIDTHS) ?? DEFAULT_ROLL.paperWidth,
      encoding: asChoice(row.encoding, ENCODINGS) ?? DEFAULT_ROLL.encoding,
      cutFeedLines: asInteger(row.cutFeedLines, 2, 8) ?? DEFAULT_ROLL.cutFeedLines,
      sheet: asChoice(row.sheet, SHEETS),
    },
  ];
}

export const printers = documentSetting(
  venueSettings.printers,
  (stored) => asRows(stored).flatMap(readPrinter),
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

export function isDrivenHere({ ownerDeviceId }: { ownerDeviceId: string }): boolean {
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
