// The printers page's test print: a receipt printer prints its test slip, an office printer a test page of the
// sample order on its sheet.

import { failureText } from "@/domain/failures";
import { receiptBranding } from "@/domain/printing/config";
import { PrintFailure } from "@/domain/printing/jobs";
import { sheetFor } from "@/domain/printing/pdf";
import { pdfFonts, printPdf } from "@/domain/printing/pdf-files";
import { pageDocumentOf, pagePdf } from "@/domain/printing/pdf-page";
import { type Printer, targetOf } from "@/domain/printing/printers";
import { orderReceipt } from "@/domain/printing/receipts/order-receipt";
import { getSetting } from "@/domain/settings";
import { paperLanguage } from "@/domain/venue/locale";
import { venue } from "@/domain/venue/settings";
import { fixedT, t } from "@/i18n";
import { product } from "@/ui";
import { pageTexts } from "./order-pdfs";
import { paperContext } from "./order-prints";
import { SAMPLE_TIME, sampleOrder } from "./sample-order";
import { printTestSlip } from "./working-prints";

/** The sample order as a receipt page for the office printer's sheet. */
async function testPagePdf(printer: Printer): Promise<Uint8Array> {
  const branding = getSetting(receiptBranding);
  const language = paperLanguage(branding.locale);
  const context = await paperContext(branding, undefined, SAMPLE_TIME);
  const sample = sampleOrder(await fixedT(language, "receipt.sample"), "receipt", getSetting(venue.currency));
  const document = pageDocumentOf(orderReceipt(sample, context, { variant: "receipt" }), {
    sheet: sheetFor(printer.sheet, getSetting(venue.country)),
    layout: branding.pageLayout,
    money: context.money,
    texts: pageTexts(context.texts),
  });
  return pagePdf(document, await pdfFonts());
}

/** What came of a test print. A failure keeps what to do, and what the printer said for the printers page. */
export type TestOutcome =
  | { result: "sent" | "elsewhere" | "no_address"; message: string }
  | { result: "failed"; message: string; hint?: string; detail?: string; detailIsPlain?: boolean };

/** Prints the printer's test: a slip on a roll printer, the sample bill as a page on an office printer. */
export async function runTestPrint(printer: Printer): Promise<TestOutcome> {
  const text = (key: string) => t(`tessaron.printers.${key}`, { name: printer.name });
  const failed = (error: unknown, key: string): TestOutcome => ({
    result: "failed",
    message: text(key),
    hint: error instanceof PrintFailure ? error.hint : undefined,
    detail: error instanceof PrintFailure ? error.detail : failureText(error),
    detailIsPlain: error instanceof PrintFailure && error.detailIsPlain,
  });
  if (printer.transport === "document") {
    try {
      const sheet = sheetFor(printer.sheet, getSetting(venue.country));
      await printPdf(printer, await testPagePdf(printer), `${product.shortName} test page`, sheet);
      return { result: "sent", message: text("test_page_sent") };
    } catch (error) {
      // An office printer's failure carries the system's words in its own text, as documents print.
      return { result: "failed", message: failureText(error, text("test_page_failed")) };
    }
  }
  if (!targetOf(printer)) return { result: "no_address", message: text("no_address_toast") };
  try {
    if (await printTestSlip(printer)) return { result: "sent", message: text("test_sent") };
    return { result: "elsewhere", message: text("test_elsewhere") };
  } catch (error) {
    return failed(error, "test_failed");
  }
}
