// An order's documents on this device's receipt printer: receipts, bills, gift receipts, a check's receipt or
// bill, refund receipts and return slips; and a booking's slip. A `Paper` is what the previews show and the printer gets. Each print
// answers false when this device has no receipt printer, and throws a `PrintFailure` when the printer refused.

import { appearance } from "@/domain/appearance";
import { currencyMark, usualDigits } from "@/domain/currencies";
import { UNIT_NAMES } from "@/domain/measures";
import { type Branding, brandingFor, receiptBranding } from "@/domain/printing/config";
import { type PrintJobKind, printJob } from "@/domain/printing/jobs";
import {
  layoutReceiptText,
  type PaperMoney,
  pickupNumberText,
  type ReceiptText,
} from "@/domain/printing/layout";
import { bannerOps, logoOps } from "@/domain/printing/ops";
import { DEFAULT_ROLL, type Printer, type Roll, receiptPrinter } from "@/domain/printing/printers";
import { type CheckPosition, checkReceipt } from "@/domain/printing/receipts/check-receipt";
import { giftReceiptText } from "@/domain/printing/receipts/gift-receipt";
import { orderReceipt } from "@/domain/printing/receipts/order-receipt";
import type { PaperContext } from "@/domain/printing/receipts/paper";
import { type RefundFacts, refundReceipt } from "@/domain/printing/receipts/refund-receipt";
import { type ReservationFacts, reservationSlipText } from "@/domain/printing/receipts/reservation-slip";
import { type ReturnFacts, returnSlip } from "@/domain/printing/receipts/return-slip";
import { textToPrintOps } from "@/domain/printing/text";
import { getSetting } from "@/domain/settings";
import { paperLanguage, venueLocale } from "@/domain/venue/locale";
import { venue } from "@/domain/venue/settings";
import { fixedT } from "@/i18n";
import type { CheckView, OrderView, PrintOp } from "@/native/bindings.gen";
import { product } from "@/ui";

/** How amounts of this order read on its paper. */
export function paperMoney(
  branding: Branding,
  order?: Pick<OrderView, "currency" | "currencyDigits">,
): PaperMoney {
  const venueCurrency = getSetting(venue.currency);
  const currency = order?.currency ?? venueCurrency;
  const digits = order?.currencyDigits ?? getSetting(venue.currencyDigits) ?? usualDigits(currency);
  // The venue's own mark is for its own currency; an order stamped in another one keeps that one's symbol.
  const ownMark = currency === venueCurrency ? getSetting(venueLocale).currency?.mark : undefined;
  const mark = ownMark ?? currencyMark(currency);
  return { currency, digits, style: branding.currencyStyle, mark };
}

/** Everything a printed document takes from the venue, read now. */
export async function paperContext(
  branding: Branding,
  order?: Pick<OrderView, "currency" | "currencyDigits">,
  now = new Date(),
): Promise<PaperContext> {
  const language = paperLanguage(branding.locale);
  const texts = await fixedT(language, "receipt");
  return {
    branding,
    texts,
    units: await fixedT(language, UNIT_NAMES),
    money: paperMoney(branding, order),
    venueName: getSetting(venue.name),
    legalEntity: getSetting(venue.legalEntity),
    signature: getSetting(appearance.signature) ? texts("powered_by", { name: product.name }) : undefined,
    headlineVatBp: getSetting(venue.vatRateBp),
    now,
  };
}

/** A document laid out for one roll, as it is previewed and as it prints. */
export interface Paper {
  job: PrintJobKind;
  text: string;
  logo?: string;
  /** The pickup number, printed large above it all. */
  pickupNumber?: string;
}

/** The roll that a document is laid out for: this device's receipt printer's, else the usual one. */
export function rollFor(printer: Printer | undefined): Roll {
  return printer ?? DEFAULT_ROLL;
}

export function laidOut(
  job: PrintJobKind,
  document: ReceiptText,
  context: PaperContext,
  roll: Roll,
  pickupNumber?: string,
): Paper {
  const text = layoutReceiptText(document, roll, context.money);
  return { job, text, logo: context.branding.logo, pickupNumber };
}

/** Prints a paper on a roll printer: the pickup number and the logo when it has them, the text, the cut. */
export async function printPaper(printer: Printer, paper: Paper): Promise<void> {
  const ops: PrintOp[] = [
    ...(paper.pickupNumber ? await bannerOps(paper.pickupNumber, printer.paperWidth) : []),
    ...(await logoOps(paper.logo, printer.paperWidth)),
    ...textToPrintOps(paper.text, printer.cutFeedLines),
  ];
  await printJob(printer, paper.job, ops);
}

export interface OrderPaperRequest {
  variant: "receipt" | "bill" | "gift";
  copy?: boolean;
  /** The profile that the bill dialog chose; else the order's own. */
  profileId?: string;
}

/** An order's receipt, bill or gift receipt, for the given roll. */
export async function orderPaper(order: OrderView, request: OrderPaperRequest, roll: Roll): Promise<Paper> {
  const branding = brandingFor(order, request.profileId);
  const context = await paperContext(branding, order);
  if (request.variant === "gift")
    return { job: "gift_receipt", text: giftReceiptText(order, context, roll), logo: branding.logo };
  const document = orderReceipt(order, context, { variant: request.variant, copy: request.copy });
  return laidOut(request.variant, document, context, roll, pickupNumberText(order, branding.pickupNumber));
}

/** One check's receipt or bill, which is always for the roll. */
export async function checkPaper(
  order: OrderView,
  check: CheckView,
  position: CheckPosition,
  variant: "receipt" | "bill",
  roll: Roll,
): Promise<Paper> {
  const context = await paperContext(brandingFor(order), order);
  return laidOut(variant, checkReceipt(order, check, position, context, variant), context, roll);
}

/** The order's receipt or bill on this device's receipt printer. */
export async function printOrderDocument(order: OrderView, request: OrderPaperRequest): Promise<boolean> {
  const printer = receiptPrinter();
  if (!printer) return false;
  await printPaper(printer, await orderPaper(order, request, printer));
  return true;
}

export async function printCheckDocument(
  order: OrderView,
  check: CheckView,
  position: CheckPosition,
  variant: "receipt" | "bill",
): Promise<boolean> {
  const printer = receiptPrinter();
  if (!printer) return false;
  await printPaper(printer, await checkPaper(order, check, position, variant, printer));
  return true;
}

async function printRefundDocument(
  order: OrderView,
  job: PrintJobKind,
  build: (context: PaperContext) => ReceiptText,
): Promise<boolean> {
  const printer = receiptPrinter();
  if (!printer) return false;
  const context = await paperContext(brandingFor(order), order);
  await printPaper(printer, laidOut(job, build(context), context, printer));
  return true;
}

export function printRefundReceipt(order: OrderView, refund: RefundFacts): Promise<boolean> {
  return printRefundDocument(order, "refund_receipt", (context) => refundReceipt(order, refund, context));
}

export function printReturnSlip(order: OrderView, returned: ReturnFacts): Promise<boolean> {
  return printRefundDocument(order, "return_slip", (context) => returnSlip(order, returned, context));
}

/** A booking's slip, in the venue's own branding, on this device's receipt printer. */
export async function printReservationSlip(booking: ReservationFacts): Promise<boolean> {
  const printer = receiptPrinter();
  if (!printer) return false;
  const context = await paperContext(getSetting(receiptBranding));
  const text = reservationSlipText(booking, context, printer);
  await printJob(printer, "reservation_slip", textToPrintOps(text, printer.cutFeedLines));
  return true;
}
