// An order's bill or receipt as a PDF: the slip as it comes off the roll, or a page for the office printer when
// the branding's paper is a page. The same document is saved into Downloads or printed on the office printer.
// A booking's slip, where no receipt printer is here, is saved the same way as the slip.

import { type Branding, brandingFor, receiptBranding } from "@/domain/printing/config";
import {
  layoutReceiptText,
  orderNumberText,
  paperDate,
  pickupNumberText,
  type ReceiptText,
} from "@/domain/printing/layout";
import { type PdfImage, sheetFor } from "@/domain/printing/pdf";
import { pdfFonts, printPdf, savePdf } from "@/domain/printing/pdf-files";
import { type PageDocument, type PageTexts, pageDocumentOf, pagePdf } from "@/domain/printing/pdf-page";
import { receiptPdf } from "@/domain/printing/pdf-slip";
import { officePrinter, type Roll, receiptPrinter } from "@/domain/printing/printers";
import { orderReceipt } from "@/domain/printing/receipts/order-receipt";
import type { PaperContext } from "@/domain/printing/receipts/paper";
import { type ReservationFacts, reservationSlipText } from "@/domain/printing/receipts/reservation-slip";
import { getSetting } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";
import type { Translate } from "@/i18n";
import { unwrap } from "@/native/answer";
import { type CheckView, commands, type OrderView } from "@/native/bindings.gen";
import { logger } from "@/native/log";
import { checkPaper, type OrderPaperRequest, paperContext } from "./order-prints";

/** Whether the branding's paper is an office sheet. */
export function isPagePaper(branding: Pick<Branding, "page">): boolean {
  return ["page", "a4", "letter"].includes(branding.page ?? "");
}

/** The PDF's roll: the receipt printer's width, and its character set only where it is plain ASCII. */
function pdfRoll(): Roll {
  const printer = receiptPrinter();
  return {
    paperWidth: printer?.paperWidth ?? "80mm",
    encoding: printer?.encoding === "ascii" ? "ascii" : "utf8",
    cutFeedLines: 0,
  };
}

async function pictureOf(url: string | undefined): Promise<PdfImage | undefined> {
  if (!url) return undefined;
  try {
    const dataUri = await unwrap(commands.imagesGetFull(url));
    if (!dataUri) return undefined;
    const image = new Image();
    image.src = dataUri;
    await image.decode();
    return { dataUri, widthPx: image.naturalWidth, heightPx: image.naturalHeight };
  } catch (error) {
    logger.warn("logo not drawn into the PDF", error);
    return undefined;
  }
}

const bare = (order: OrderView) => orderNumberText(order).replace("#", "");

/** "receipt-2026-08-02-42", "receipt-…-copy", "bill-42", or with the id's short form for an order without number. */
function pdfBaseName(order: OrderView, request: Pick<OrderPaperRequest, "variant" | "copy">): string {
  if (request.variant === "bill") return `bill-${bare(order)}`;
  return `receipt-${order.businessDate}-${bare(order)}${request.copy ? "-copy" : ""}`;
}

export function pageTexts(texts: Translate): PageTexts {
  return {
    item: texts("col_item"),
    qty: texts("col_qty"),
    unitPrice: texts("col_unit_price"),
    total: texts("col_amount"),
    vatRate: texts("vat_rate"),
    net: texts("net"),
    vat: texts("vat"),
    gross: texts("gross"),
    billTo: texts("bill_to"),
    payment: texts("payment"),
    payTo: texts("pay_to"),
    reference: texts("reference"),
    dueDate: texts("due_date"),
    signature: texts("signature"),
    page: texts("page"),
  };
}

export interface OrderPdf {
  pdf: Uint8Array;
  baseName: string;
  /** Drawn for an office sheet rather than the roll. */
  page: boolean;
}

/** The order's bill or receipt as a PDF; `page` chooses the office sheet over the slip. */
export async function orderPdf(
  order: OrderView,
  request: OrderPaperRequest,
  page: boolean,
): Promise<OrderPdf> {
  const branding = brandingFor(order, request.profileId);
  const context = await paperContext(branding, order);
  const variant = request.variant === "bill" ? "bill" : "receipt";
  const receipt = orderReceipt(order, context, { variant, copy: request.copy });
  const banner = pickupNumberText(order, branding.pickupNumber);
  const [fonts, logo] = await Promise.all([pdfFonts(), pictureOf(branding.logo)]);
  const baseName = pdfBaseName(order, { variant, copy: request.copy });
  if (!page) {
    const roll = pdfRoll();
    const text = layoutReceiptText(receipt, roll, context.money);
    return { pdf: receiptPdf({ text, paper: roll.paperWidth, logo, banner }, fonts), baseName, page };
  }
  const document = pageDocumentFor(receipt, branding, context, { banner, logo });
  return { pdf: pagePdf(document, fonts), baseName, page };
}

/** A receipt laid out on the office printer's sheet, as the page shows it. */
export function pageDocumentFor(
  receipt: ReceiptText,
  branding: Branding,
  context: PaperContext,
  extras: { banner?: string; logo?: PdfImage } = {},
): PageDocument {
  return pageDocumentOf(receipt, {
    sheet: sheetFor(officePrinter()?.sheet, getSetting(venue.country)),
    layout: branding.pageLayout,
    money: context.money,
    texts: pageTexts(context.texts),
    ...extras,
  });
}

/** Prints the order's page document on this device's office printer; false when it has none. */
export async function printOrderPage(order: OrderView, request: OrderPaperRequest): Promise<boolean> {
  const printer = officePrinter();
  if (!printer) return false;
  const made = await orderPdf(order, request, true);
  await printPdf(printer, made.pdf, made.baseName, sheetFor(printer.sheet, getSetting(venue.country)));
  return true;
}

/** One check's bill or receipt, which is always the slip. */
export async function checkPdf(
  order: OrderView,
  check: CheckView,
  position: { n: number; of: number },
  variant: "receipt" | "bill",
): Promise<OrderPdf> {
  const roll = pdfRoll();
  const paper = await checkPaper(order, check, position, variant, roll);
  const [fonts, logo] = await Promise.all([pdfFonts(), pictureOf(paper.logo)]);
  const baseName = `${pdfBaseName(order, { variant, copy: false })}-${position.n}`;
  return {
    pdf: receiptPdf({ text: paper.text, paper: roll.paperWidth, logo }, fonts),
    baseName,
    page: false,
  };
}

/** A booking's slip as the roll would print it, in full UTF-8, saved into Downloads; answers where it went. */
export async function saveReservationSlip(booking: ReservationFacts): Promise<string> {
  const context = await paperContext(getSetting(receiptBranding));
  const text = reservationSlipText(booking, context, { paperWidth: "80mm", encoding: "utf8" });
  const pdf = receiptPdf({ text, paper: "80mm" }, await pdfFonts());
  const saved = await savePdf(`reservation-${paperDate(booking.startsAt, "YYYY-MM-DD")}`, pdf);
  return saved.path;
}
