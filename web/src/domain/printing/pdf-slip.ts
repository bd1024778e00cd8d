// The receipt-shaped PDF, which looks like the thermal slip, for saving and mailing.

import { jsPDF } from "jspdf";
import { bytesOf, drawImage, drawText, MONO, type PdfFonts, type PdfImage, PT, SANS, withFonts } from "./pdf";
import type { PaperWidth } from "./printers";

export interface ReceiptPdf {
  /** The receipt's laid-out text, one line of the roll per line. */
  text: string;
  paper: PaperWidth;
  logo?: PdfImage;
  /** The pickup number, drawn large above it all. */
  banner?: string;
}

const ROLL = {
  "80mm": { width: 80, margin: 4, columns: 48, dots: 512 },
  "57mm": { width: 57, margin: 3, columns: 32, dots: 384 },
} as const;

/** The slip as a page of its own width and exactly its own length. */
export function receiptPdf(receipt: ReceiptPdf, fonts: PdfFonts): Uint8Array {
  const roll = ROLL[receipt.paper];
  const textWidth = roll.width - 2 * roll.margin;
  const lines = receipt.text.split("\n");
  // The type is sized so that a full line of the roll fills the printable width exactly.
  const probe = withFonts(new jsPDF({ unit: "mm", format: [roll.width, 100] }), fonts);
  probe.setFont(MONO, "normal").setFontSize(10);
  const size = (10 * textWidth) / probe.getTextWidth("M".repeat(roll.columns));
  const lineHeight = size * PT * 1.15;

  let logo: { width: number; height: number } | undefined;
  if (receipt.logo && receipt.logo.widthPx > 0 && receipt.logo.heightPx > 0) {
    const width = Math.min(Math.min(receipt.logo.widthPx, roll.dots) / 8, textWidth);
    logo = { width, height: (width * receipt.logo.heightPx) / receipt.logo.widthPx };
  }
  const bannerHeight = receipt.banner ? 6 * lineHeight : 0;
  const height = 2 * roll.margin + bannerHeight + (logo ? logo.height + 2 : 0) + lines.length * lineHeight;
  const pdf = withFonts(
    new jsPDF({
      unit: "mm",
      format: [roll.width, height],
      orientation: height >= roll.width ? "portrait" : "landscape",
      compress: true,
    }),
    fonts,
  );
  pdf.setTextColor(0, 0, 0);
  let y = roll.margin;
  if (receipt.banner) {
    pdf.setFont(SANS, "bold").setFontSize(size * 6);
    drawText(pdf, receipt.banner, roll.width / 2, y + bannerHeight / 2, {
      align: "center",
      baseline: "middle",
    });
    y += bannerHeight;
  }
  if (receipt.logo && logo) {
    if (drawImage(pdf, receipt.logo, (roll.width - logo.width) / 2, y, logo.width, logo.height))
      y += logo.height + 2;
  }
  pdf.setFont(MONO, "normal").setFontSize(size);
  for (const line of lines) {
    if (line.trim()) drawText(pdf, line, roll.margin, y, { baseline: "top" });
    y += lineHeight;
  }
  return bytesOf(pdf);
}
