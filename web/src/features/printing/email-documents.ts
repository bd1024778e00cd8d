// A receipt, a bill or one guest's check as the PDF that an e-mail carries: the roll exactly as it prints, or
// for a whole order the page. The page description is made either way, for the message's wording, and names its
// amounts' currency even where the paper leaves it out: the message's words stand without the paper around them.

import { brandingFor } from "@/domain/printing/config";
import { currencyShown } from "@/domain/printing/layout";
import { checkReceipt } from "@/domain/printing/receipts/check-receipt";
import { orderReceipt } from "@/domain/printing/receipts/order-receipt";
import type { PaperContext } from "@/domain/printing/receipts/paper";
import type { CheckView, OrderView } from "@/native/bindings.gen";
import type { EmailDocument } from "@/parts/email/send-sheet";
import { checkPdf, orderPdf, pageDocumentFor } from "./order-pdfs";
import { type OrderPaperRequest, paperContext } from "./order-prints";

const worded = (context: PaperContext): PaperContext => ({
  ...context,
  money: currencyShown(context.money),
});

export async function orderEmailDocument(
  order: OrderView,
  request: OrderPaperRequest,
  paper: "roll" | "page",
): Promise<EmailDocument> {
  const branding = brandingFor(order, request.profileId);
  const context = await paperContext(branding, order);
  const variant = request.variant === "bill" ? "bill" : "receipt";
  const pageDoc = pageDocumentFor(
    orderReceipt(order, context, { variant, copy: request.copy }),
    branding,
    worded(context),
  );
  const made = await orderPdf(order, request, paper === "page");
  return { pdfBytes: made.pdf, filename: `${made.baseName}.pdf`, pageDoc };
}

export async function checkEmailDocument(
  order: OrderView,
  check: CheckView,
  position: { n: number; of: number },
  variant: "receipt" | "bill",
): Promise<EmailDocument> {
  const branding = brandingFor(order);
  const context = await paperContext(branding, order);
  const pageDoc = pageDocumentFor(
    checkReceipt(order, check, position, context, variant),
    branding,
    worded(context),
  );
  const made = await checkPdf(order, check, position, variant);
  return { pdfBytes: made.pdf, filename: `${made.baseName}.pdf`, pageDoc };
}
