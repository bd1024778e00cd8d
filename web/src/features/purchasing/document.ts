// The purchase order as a document page: to look at, save as a PDF or print.

import { dates } from "@/domain/dates";
import { quantityText } from "@/domain/measures";
import { inCurrency, moneyFormat } from "@/domain/money";
import { moneyText } from "@/domain/money-format";
import { pdfFonts } from "@/domain/printing/pdf-files";
import { type TableDocument, tablePdf } from "@/domain/printing/pdf-table";
import type { Sheet } from "@/domain/printing/printers";
import type { Translate } from "@/i18n";
import type { PurchaseOrder } from "@/native/bindings.gen";
import { deliverToLines, lineAmount, quotedTotal } from "./amounts";

/** "20.00 €": in the order's own currency, written as the venue writes amounts, for the page and the PDF. */
export function orderAmount(minor: number, order: PurchaseOrder): string {
  return moneyText(minor, inCurrency(moneyFormat(), order));
}

function supplierLines({ supplier }: PurchaseOrder): string[] {
  const identifiers = supplier.identifiers.map(({ country, kind, value }) => `${country} ${kind}: ${value}`);
  return [supplier.name, supplier.address, supplier.email, supplier.phone, ...identifiers]
    .map((part) => part.trim())
    .filter(Boolean);
}

export function purchaseOrderDocument(
  order: PurchaseOrder,
  { prices, sheet }: { prices: boolean; sheet: Sheet },
  texts: Translate,
): TableDocument {
  const deliverTo = deliverToLines(order.deliveryAddresses);
  const total = prices ? quotedTotal(order.lines) : undefined;
  return {
    sheet,
    headerLines: order.buyerName.trim() ? [order.buyerName] : [],
    title: texts("purchase_order"),
    metaRows: [
      { label: texts("reference"), value: order.reference || order.id },
      { label: texts("status"), value: texts(order.status) },
      ...(order.issuedAt ? [{ label: texts("issued_on"), value: dates().date(order.issuedAt) }] : []),
      ...(deliverTo.length > 0 ? [{ label: texts("deliver_to"), value: deliverTo.join("\n") }] : []),
      { label: texts("supplier"), value: supplierLines(order).join("\n") },
    ],
    columns: [
      { label: texts("name") },
      { label: texts("quantity"), widthMm: 30, right: true },
      ...(prices ? [{ label: texts("total"), widthMm: 40, right: true }] : []),
    ],
    rows: order.lines.map((line) => {
      const amount = prices ? lineAmount(line) : undefined;
      return [
        [line.name, line.supplierSku].filter(Boolean).join(" · "),
        quantityText(line.qtyMilli, line.measure),
        ...(prices ? [amount === undefined ? texts("unknown") : orderAmount(amount, order)] : []),
      ];
    }),
    notes: [
      ...(order.note.trim() ? [order.note] : []),
      ...(prices
        ? [`${texts("total")}: ${total === undefined ? texts("unknown") : orderAmount(total, order)}`]
        : []),
    ],
    signatureLabels: [],
    pageWord: texts("page"),
  };
}

export async function purchaseOrderPdf(
  order: PurchaseOrder,
  options: { prices: boolean; sheet: Sheet },
  texts: Translate,
) {
  const fonts = await pdfFonts();
  return {
    pdf: tablePdf(purchaseOrderDocument(order, options, texts), fonts),
    baseName: `purchase-${order.id}`,
  };
}
