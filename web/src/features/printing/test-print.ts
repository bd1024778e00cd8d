// The printers page's test print: a receipt printer prints its test slip, an office printer a test page of the
// sample order on its sheet.

import { receiptBranding } from "@/domain/print-config";
import { sheetFor } from "@/domain/print-pdf";
import { pdfFonts, printPdf } from "@/domain/print-pdf-files";
import { pageDocumentOf, pagePdf } from "@/domain/print-pdf-page";
import { orderReceipt } from "@/domain/print-receipts";
import { type Printer, targetOf } from "@/domain/printers";
import { getSetting } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";
import { currentLanguage, fixedT, t } from "@/i18n";
import { errorMessage } from "@/native/answer";
import { product, toast } from "@/ui";
import { pageTexts } from "./order-pdfs";
import { documentSetting } from "./order-prints";
import { SAMPLE_TIME, sampleOrder } from "./sample-order";
import { printTestSlip } from "./working-prints";

/** The sample order as a receipt page for the office printer's sheet. */
export async function testPagePdf(printer: Printer): Promise<Uint8Array> {
  const branding = getSetting(receiptBranding);
  const language = branding.locale ?? currentLanguage();
  const setting = await documentSetting(branding, undefined, SAMPLE_TIME);
  const sample = sampleOrder(await fixedT(language, "receipt.sample"), "receipt", getSetting(venue.currency));
  const document = pageDocumentOf(orderReceipt(sample, setting, { variant: "receipt" }), {
    sheet: sheetFor(printer.sheet, getSetting(venue.country)),
    layout: branding.pageLayout,
    money: setting.money,
    texts: pageTexts(setting.texts),
  });
  return pagePdf(document, await pdfFonts());
}

/** Prints the printer's test and tells how that went. */
export async function testPrint(printer: Printer): Promise<void> {
  const text = (key: string) => t(`tessaron.printers.${key}`, { name: printer.name });
  if (printer.transport === "document") {
    try {
      const sheet = sheetFor(printer.sheet, getSetting(venue.country));
      await printPdf(printer, await testPagePdf(printer), `${product.shortName} test page`, sheet);
      toast.success(text("test_page_sent"));
    } catch (error) {
      toast.error(errorMessage(error, text("test_page_failed")));
    }
    return;
  }
  if (!targetOf(printer)) return void toast.error(text("no_address_toast"));
  try {
    if (await printTestSlip(printer)) toast.success(text("test_sent"));
    else toast.warning(text("test_elsewhere"));
  } catch (error) {
    toast.error(text("test_failed"), { description: errorMessage(error) });
  }
}
