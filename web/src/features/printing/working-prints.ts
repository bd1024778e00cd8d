// The working papers on this device's printers: kitchen tickets on a station's printer, bag slips and the
// kiosk's number slip on the receipt printer, the register's X report and Z copy on the report printer, and a
// printer's test slip. Each print answers false when its printer is not this device's, and throws a
// `PrintFailure` when the printer refused.

import { platformName } from "@/domain/labels";
import { UNIT_NAMES } from "@/domain/measures";
import {
  type Branding,
  bagSlipSettings,
  kitchenSettings,
  receiptBranding,
  reportSettings,
} from "@/domain/printing/config";
import { PrintFailure, printJob } from "@/domain/printing/jobs";
import { paperDate, paperTime } from "@/domain/printing/layout";
import { logoOps } from "@/domain/printing/ops";
import { pdfFonts } from "@/domain/printing/pdf-files";
import { receiptPdf } from "@/domain/printing/pdf-slip";
import {
  DEFAULT_ROLL,
  type Printer,
  printerHere,
  type Roll,
  receiptPrinter,
  reportPrinter,
} from "@/domain/printing/printers";
import { legalEntityLines } from "@/domain/printing/receipts/paper";
import { registerReportText, type ZFigures } from "@/domain/printing/report";
import { textToPrintOps } from "@/domain/printing/text";
import {
  bagSlipOps,
  characterSample,
  kioskSlipOps,
  kitchenTicketOps,
  platformLabelOf,
  testSlipOps,
} from "@/domain/printing/tickets";
import type { BagSlipOccasion, FiredTicket } from "@/domain/services";
import { getSetting } from "@/domain/settings";
import { stationName, stations } from "@/domain/stations";
import { paperLanguage } from "@/domain/venue/locale";
import { venue } from "@/domain/venue/settings";
import { currentLanguage, fixedT, t } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands, type Event, type OrderView, type PrintOp } from "@/native/bindings.gen";
import { product } from "@/ui";
import type { OrderPdf } from "./order-pdfs";
import { paperMoney } from "./order-prints";

async function readOrder(orderId: string): Promise<OrderView | null> {
  return unwrap(commands.getOrder(orderId));
}

/**
 * A station's printer, when this device drives it. What is fired prints only where the station prints; a
 * reprint that someone asks for prints wherever the station has a printer.
 */
function stationPrinter(stationId: string, automatic: boolean): Printer | undefined {
  const station = getSetting(stations).find(({ id }) => id === stationId);
  if (!station?.printerId || (automatic && station.output === "screen")) return undefined;
  return printerHere(station.printerId);
}

/** The ticket of fired dishes, as many times as the kitchen asks, on its station's printer. */
export async function printKitchenTicket(ticket: FiredTicket): Promise<boolean> {
  const printer = stationPrinter(ticket.station, ticket.automatic === true);
  if (!printer) return false;
  const order = await readOrder(ticket.orderId);
  if (!order) return false;
  const settings = getSetting(kitchenSettings);
  const language = settings.locale ?? currentLanguage();
  const ops = kitchenTicketOps({
    stationName: stationName(getSetting(stations), ticket.station),
    order,
    orderItemIds: ticket.orderItemIds,
    course: ticket.course,
    firedAt: new Date(ticket.firedAt),
    roll: printer,
    settings,
    texts: await fixedT(language, "kot"),
    units: await fixedT(language, UNIT_NAMES),
    language,
  });
  // A refused copy ends the job: the kitchen has the ones that came out.
  for (let copy = 0; copy < settings.copies; copy++) await printJob(printer, "kitchen_ticket", ops);
  return true;
}

/** The bag slip's ops for a roll: what the preview shows and the printer gets. */
export async function bagSlipPaper(
  order: OrderView,
  roll: Roll,
  now = new Date(),
  settings = getSetting(bagSlipSettings),
): Promise<PrintOp[]> {
  const language = settings.locale ?? currentLanguage();
  const legalEntity = getSetting(venue.legalEntity);
  const address = legalEntity?.addressI18n?.[language] || legalEntity?.address;
  return bagSlipOps({
    order,
    now,
    roll,
    settings,
    texts: await fixedT(language, "bag"),
    units: await fixedT(language, UNIT_NAMES),
    language,
    venue: {
      name: settings.venueNameLine ? getSetting(venue.name) : undefined,
      address: settings.addressLine ? address : undefined,
      phone: settings.phoneLine ? legalEntity?.phone : undefined,
    },
    platformLabel: platformLabelOf(order, platformName),
    logoOps: "id" in roll ? await logoOps(settings.logo, roll.paperWidth) : [],
    money: settings.prices ? paperMoney(getSetting(receiptBranding), order) : undefined,
  });
}

/** The order's bag slip, `copies` times, on this device's receipt printer. */
export async function printBagSlip(order: OrderView): Promise<boolean> {
  const printer = receiptPrinter();
  if (!printer) return false;
  const ops = await bagSlipPaper(order, printer);
  for (let copy = 0; copy < getSetting(bagSlipSettings).copies; copy++)
    await printJob(printer, "bag_slip", ops);
  return true;
}

/**
 * Whether this event is the one that prints a till order's slip: of the order's tickets, one fired at the
 * earliest moment, and of those, the alphabetically first station's.
 */
async function isFirstFiring(event: Event): Promise<boolean> {
  if (event.type !== "ticket.fired") return false;
  const tickets = await unwrap(commands.getOrderTickets(event.orderId ?? ""));
  if (!tickets.length) return false;
  const earliest = Math.min(...tickets.map(({ firedAt }) => Date.parse(firedAt)));
  const first = tickets
    .filter(({ firedAt }) => Date.parse(firedAt) === earliest)
    .map(({ station }) => station)
    .sort()[0];
  return Date.parse(event.createdAt) === earliest && event.payload.station === first;
}

/**
 * The bag slip rule. Only with the slip on and printing by itself, a receipt printer here, and an order that
 * leaves the premises: a delivery platform's order gets one when it comes in and whenever its basket changes,
 * a till's or a kiosk's with its first ticket.
 */
export async function bagSlipOn(occasion: BagSlipOccasion, event: Event): Promise<void> {
  const settings = getSetting(bagSlipSettings);
  if (!settings.enabled || settings.printOn !== "auto" || !event.orderId || !receiptPrinter()) return;
  const order = await readOrder(event.orderId);
  if (!order || order.orderType === "dine_in") return;
  const fromTill = order.source === "pos";
  if (fromTill ? occasion !== "fired" : occasion === "fired") return;
  if (fromTill && !(await isFirstFiring(event))) return;
  await printBagSlip(order);
}

/** The number slip that a kiosk's guest takes to the counter; false without a receipt printer here. */
export async function printKioskSlip(orderNumber: string, now = new Date()): Promise<boolean> {
  const printer = receiptPrinter();
  if (!printer) return false;
  const branding: Branding = getSetting(receiptBranding);
  const ops = kioskSlipOps({
    orderNumber,
    headerLines: branding.headerLines.length ? branding.headerLines : [getSetting(venue.name)],
    now,
    dateFormat: branding.dateFormat,
    timeFormat: branding.timeFormat,
    roll: printer,
    texts: await fixedT(paperLanguage(branding.locale), "receipt"),
  });
  await printJob(printer, "kiosk_slip", ops);
  return true;
}

/** The test slip of this device's receipt printer; false when it has none. */
export async function printOwnTestSlip(): Promise<boolean> {
  const printer = receiptPrinter();
  return printer ? printTestSlip(printer) : false;
}

/** A printer's own test slip. Answers false when the printer is not this device's to drive. */
export async function printTestSlip(printer: Printer, now = new Date()): Promise<boolean> {
  if (!printerHere(printer.id)) return false;
  const legalEntity = getSetting(venue.legalEntity);
  const sample = characterSample([
    getSetting(venue.name),
    legalEntity?.name,
    legalEntity?.address,
    ...Object.values(legalEntity?.nameI18n ?? {}),
    ...Object.values(legalEntity?.addressI18n ?? {}),
  ]);
  const branding = getSetting(receiptBranding);
  const stamp = `${paperDate(now, branding.dateFormat)} ${paperTime(now, branding.timeFormat)}`;
  await printJob(printer, "test", testSlipOps(printer, stamp, product.name, sample));
  return true;
}

export interface ReportPaper {
  text: string;
  printer: Printer | undefined;
  /** "x-report-…" or "z-report-…" and the session's business date: the name of its PDF. */
  baseName: string;
}

async function zFigures(sessionId: string, businessDate: string): Promise<ZFigures | undefined> {
  const rows = await unwrap(commands.registerHistory({ limit: 50, date: businessDate }));
  return rows.find((row) => row.sessionId === sessionId);
}

/** A session's X report, or a closed one's Z copy, laid out for this device's report printer. */
export async function reportPaper(
  kind: "X" | "Z",
  sessionId: string,
  now = new Date(),
  roll: Pick<Roll, "paperWidth" | "encoding"> = reportPrinter() ?? DEFAULT_ROLL,
): Promise<ReportPaper> {
  const session = await unwrap(commands.getRegisterSession(sessionId));
  if (!session) throw new Error(t("tessaron.printing.report_no_session"));
  const printer = reportPrinter();
  const settings = getSetting(reportSettings);
  const branding = getSetting(receiptBranding);
  const language = settings.locale ?? currentLanguage();
  const legalEntity = getSetting(venue.legalEntity);
  const staff = await unwrap(commands.getStaff()).catch(() => []);
  const stamp = (at: Date) => `${paperDate(at, branding.dateFormat)} ${paperTime(at, branding.timeFormat)}`;
  const text = registerReportText({
    kind,
    session,
    venueName: getSetting(venue.name),
    legalEntityLines:
      settings.legalEntityLine === "never" || !legalEntity
        ? []
        : legalEntityLines(legalEntity, settings.locale, await fixedT(language, "receipt")),
    printedAt: stamp(now),
    timeText: (iso) => stamp(new Date(iso)),
    staffName: (staffId) => staff.find(({ id }) => id === staffId)?.name,
    z: kind === "Z" ? await zFigures(sessionId, session.businessDate) : undefined,
    settings,
    texts: await fixedT(language, "report"),
    money: paperMoney(branding),
    roll,
  });
  return { text, printer, baseName: `${kind === "X" ? "x" : "z"}-report-${session.businessDate}` };
}

/** The report as a slip-shaped PDF: the report printer's width, in full UTF-8 unless that printer is ASCII. */
export async function reportPdf(kind: "X" | "Z", sessionId: string): Promise<OrderPdf> {
  const printer = reportPrinter();
  const paperWidth = printer?.paperWidth ?? DEFAULT_ROLL.paperWidth;
  const encoding = printer?.encoding === "ascii" ? "ascii" : "utf8";
  const paper = await reportPaper(kind, sessionId, new Date(), { paperWidth, encoding });
  const pdf = receiptPdf({ text: paper.text, paper: paperWidth }, await pdfFonts());
  return { pdf, baseName: paper.baseName, page: false };
}

/** Prints a laid-out report; without a report or receipt printer here, that is the failure. */
export async function printReportPaper(paper: ReportPaper): Promise<void> {
  if (!paper.printer) throw new PrintFailure(t("tessaron.printing.no_report_printer"));
  await printJob(paper.printer, "report", textToPrintOps(paper.text, paper.printer.cutFeedLines));
}

export async function printZCopy(sessionId: string): Promise<void> {
  await printReportPaper(await reportPaper("Z", sessionId));
}
