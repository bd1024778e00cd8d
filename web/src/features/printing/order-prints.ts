// An order's documents on this device's receipt printer: receipts, bills, a check's receipt or bill, refund
// receipts and return slips. Each answers false when this device has no receipt printer, and throws a
// `PrintFailure` when the printer refused.

import { appearance } from "@/domain/appearance";
import { currencyMark, usualDigits } from "@/domain/currencies";
import { type Branding, brandingFor } from "@/domain/print-config";
import { type PrintJobKind, printJob } from "@/domain/print-jobs";
import {
  layoutReceiptText,
  type PaperMoney,
  pickupNumberText,
  type ReceiptText,
} from "@/domain/print-layout";
import { bannerOps, logoOps } from "@/domain/print-ops";
import {
  type CheckPosition,
  checkReceipt,
  type DocumentSetting,
  orderReceipt,
  type RefundFacts,
  type ReturnFacts,
  refundReceipt,
  returnSlip,
} from "@/domain/print-receipts";
import { textToPrintOps } from "@/domain/print-text";
import { type Printer, receiptPrinter } from "@/domain/printers";
import { getSetting } from "@/domain/settings";
import { venueLocale } from "@/domain/venue/locale";
import { venue } from "@/domain/venue/settings";
import { currentLanguage, fixedT } from "@/i18n";
import type { CheckView, OrderView, PrintOp } from "@/native/bindings.gen";
import { product } from "@/ui";

/** How amounts of this order read on its paper. */
export function paperMoney(
  branding: Branding,
  order?: Pick<OrderView, "currency" | "currencyDigits">,
): PaperMoney {
  const currency = order?.currency ?? getSetting(venue.currency);
  const digits = order?.currencyDigits ?? getSetting(venue.currencyDigits) ?? usualDigits(currency);
  const mark = getSetting(venueLocale).currency?.mark ?? currencyMark(currency);
  return { currency, digits, style: branding.currencyStyle, mark };
}

/** Everything a document takes from the venue, read now. */
export async function documentSetting(
  branding: Branding,
  order?: Pick<OrderView, "currency" | "currencyDigits">,
  now = new Date(),
): Promise<DocumentSetting> {
  const texts = await fixedT(branding.locale ?? currentLanguage(), "receipt");
  return {
    branding,
    texts,
    money: paperMoney(branding, order),
    venueName: getSetting(venue.name),
    legalEntity: getSetting(venue.legalEntity),
    signature: getSetting(appearance.signature) ? texts("powered_by", { name: product.name }) : undefined,
    headlineVatBp: getSetting(venue.vatRateBp),
    now,
  };
}

/** A document as the ops of one job: the pickup number and the logo when it has them, the text, the cut. */
export async function documentOps(
  document: ReceiptText,
  setting: DocumentSetting,
  printer: Printer,
  pickupNumber?: string,
): Promise<PrintOp[]> {
  const text = layoutReceiptText(document, printer, setting.money);
  return [
    ...(pickupNumber ? await bannerOps(pickupNumber, printer.paperWidth) : []),
    ...(await logoOps(setting.branding.logo, printer.paperWidth)),
    ...textToPrintOps(text, printer.cutFeedLines),
  ];
}

export interface OrderPrint {
  variant: "receipt" | "bill";
  copy?: boolean;
  /** The profile that the bill dialog chose; else the order's own. */
  profileId?: string;
}

/** The order's receipt or bill. */
export async function printOrderDocument(order: OrderView, print: OrderPrint): Promise<boolean> {
  const printer = receiptPrinter();
  if (!printer) return false;
  const branding = brandingFor(order, print.profileId);
  const setting = await documentSetting(branding, order);
  const document = orderReceipt(order, setting, print);
  const ops = await documentOps(document, setting, printer, pickupNumberText(order, branding.pickupNumber));
  await printJob(printer, print.variant, ops);
  return true;
}

/** The receipt or bill of one check of a split order, always on the roll. */
export async function printCheckDocument(
  order: OrderView,
  check: CheckView,
  position: CheckPosition,
  variant: "receipt" | "bill",
): Promise<boolean> {
  const printer = receiptPrinter();
  if (!printer) return false;
  const setting = await documentSetting(brandingFor(order), order);
  await printJob(
    printer,
    variant,
    await documentOps(checkReceipt(order, check, position, setting, variant), setting, printer),
  );
  return true;
}

async function printRefundDocument(
  order: OrderView,
  kind: PrintJobKind,
  build: (setting: DocumentSetting) => ReceiptText,
): Promise<boolean> {
  const printer = receiptPrinter();
  if (!printer) return false;
  const setting = await documentSetting(brandingFor(order), order);
  await printJob(printer, kind, await documentOps(build(setting), setting, printer));
  return true;
}

export function printRefundReceipt(order: OrderView, refund: RefundFacts): Promise<boolean> {
  return printRefundDocument(order, "refund_receipt", (setting) => refundReceipt(order, refund, setting));
}

export function printReturnSlip(order: OrderView, returned: ReturnFacts): Promise<boolean> {
  return printRefundDocument(order, "return_slip", (setting) => returnSlip(order, returned, setting));
}
