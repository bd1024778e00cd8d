// The ground that the PDF documents are drawn on: office sheets, embedded fonts, pictures, and the sheets that
// a document flows over. Fonts are embedded, so Georgian, Cyrillic and Greek read wherever the file is opened.
// Sizes are in points, positions in millimetres.

import type { jsPDF } from "jspdf";
import { hasRightToLeft, inReadingOrder, visualRuns } from "./bidi";
import type { Sheet } from "./printers";

/** The embedded fonts, each as the base64 of its TrueType file. */
export interface PdfFonts {
  sans: string;
  sansBold: string;
  mono: string;
}

export const SHEETS: Record<Sheet, [number, number]> = { a4: [210, 297], letter: [215.9, 279.4] };
const LETTER_COUNTRIES = ["US", "CA", "MX", "PH", "CL", "CO", "CR", "DO", "GT", "PA", "VE"];

/** The office printer's own sheet, else what the venue's country uses. */
export function sheetFor(printerSheet: Sheet | undefined, country: string | undefined): Sheet {
  return printerSheet ?? (LETTER_COUNTRIES.includes((country ?? "").toUpperCase()) ? "letter" : "a4");
}

export const PT = 0.352778;
export const MARGIN = 16;
export const TEXT: RGB = [17, 17, 17];
export const MUTED: RGB = [110, 110, 110];
export const RULE: RGB = [200, 200, 200];
export const FILL: RGB = [243, 244, 246];
export type RGB = [number, number, number];

export const ACCENTS: Record<string, RGB> = {
  charcoal: [0x37, 0x41, 0x51],
  navy: [0x1e, 0x3a, 0x5f],
  forest: [0x1f, 0x5f, 0x3a],
  wine: [0x7a, 0x1f, 0x3d],
  amber: [0xb4, 0x53, 0x09],
};

export const SANS = "DejaVuSans";
export const MONO = "DejaVuSansMono";

export function withFonts(pdf: jsPDF, fonts: PdfFonts): jsPDF {
  pdf.addFileToVFS("DejaVuSans.ttf", fonts.sans);
  pdf.addFont("DejaVuSans.ttf", SANS, "normal");
  pdf.addFileToVFS("DejaVuSans-Bold.ttf", fonts.sansBold);
  pdf.addFont("DejaVuSans-Bold.ttf", SANS, "bold");
  pdf.addFileToVFS("DejaVuSansMono.ttf", fonts.mono);
  pdf.addFont("DejaVuSansMono.ttf", MONO, "normal");
  return pdf;
}

export interface TextPlace {
  align?: "left" | "right" | "center";
  baseline?: "top" | "middle" | "bottom";
}

/** How jsPDF is to take a run: a left-to-right one as it is; a right-to-left one in reading order, which jsPDF
 * joins (Arabic letters take their forms from their neighbours) and then turns round, brackets mirrored. */
const LEFT_TO_RIGHT_RUN = {
  isInputVisual: true,
  isOutputVisual: true,
  isInputRtl: false,
  isOutputRtl: false,
};
const RIGHT_TO_LEFT_RUN = {
  isInputVisual: false,
  isOutputVisual: true,
  isInputRtl: true,
  isOutputRtl: false,
  isSymmetricSwapping: true,
};

/** Writes an operator into the page's content as it stands; jsPDF has it but does not declare it. */
const writeOperator = (pdf: jsPDF, operator: string) =>
  (pdf.internal as unknown as { write(text: string): void }).write(operator);

export function drawText(pdf: jsPDF, text: string | string[], x: number, y: number, place: TextPlace = {}) {
  if (!(Array.isArray(text) ? text : [text]).some(hasRightToLeft)) {
    pdf.text(text, x, y, { align: place.align ?? "left", baseline: place.baseline ?? "alphabetic" });
    return;
  }
  const lines = Array.isArray(text) ? text : [text];
  const lineHeight = (pdf.getFontSize() * pdf.getLineHeightFactor()) / pdf.internal.scaleFactor;
  lines.forEach((line, index) => {
    const runs = visualRuns(line).map((run) => ({ ...run, read: inReadingOrder(run) }));
    const widthOf = (run: (typeof runs)[number]) =>
      pdf.getTextWidth(run.rightToLeft ? pdf.processArabic(run.read) : run.text);
    const width = runs.reduce((sum, run) => sum + widthOf(run), 0);
    let left = place.align === "right" ? x - width : place.align === "center" ? x - width / 2 : x;
    for (const run of runs) {
      const options = run.rightToLeft ? RIGHT_TO_LEFT_RUN : LEFT_TO_RIGHT_RUN;
      if (run.rightToLeft) writeOperator(pdf, "/ReversedChars BMC");
      pdf.text(run.read, left, y + index * lineHeight, {
        ...options,
        baseline: place.baseline ?? "alphabetic",
      });
      if (run.rightToLeft) writeOperator(pdf, "EMC");
      left += widthOf(run);
    }
  });
}

export const bytesOf = (pdf: jsPDF) => new Uint8Array(pdf.output("arraybuffer"));

/** A picture for a document, with its size in pixels. */
export interface PdfImage {
  dataUri: string;
  widthPx: number;
  heightPx: number;
}

function imageFormat(dataUri: string): string {
  const type = /^data:image\/(\w+)/u.exec(dataUri)?.[1]?.toUpperCase() ?? "PNG";
  return type === "JPG" ? "JPEG" : type;
}

/** Draws a picture, or leaves it out when it cannot be decoded: a document is worth more than its logo. */
export function drawImage(
  pdf: jsPDF,
  image: PdfImage,
  x: number,
  y: number,
  width: number,
  height: number,
): boolean {
  try {
    pdf.addImage(image.dataUri, imageFormat(image.dataUri), x, y, width, height);
    return true;
  } catch {
    return false;
  }
}

/** How tightly a document is set, and the colour of its accents: a name of `ACCENTS`, or none. */
export interface SheetLook {
  density: "comfortable" | "compact";
  accent: string;
}

/** The look of a document without a layout of its own. */
export const PLAIN_LOOK: SheetLook = { density: "comfortable", accent: "none" };

/** Draws on one sheet after another, starting a new one when a block does not fit. */
export class Sheets {
  y = MARGIN;
  readonly width: number;
  readonly height: number;
  readonly body: number;
  readonly small: number;
  readonly spacing: number;
  readonly accent: RGB;

  constructor(
    readonly pdf: jsPDF,
    sheet: Sheet,
    layout: SheetLook,
  ) {
    [this.width, this.height] = SHEETS[sheet];
    const compact = layout.density === "compact";
    this.body = compact ? 9 : 10;
    this.small = compact ? 8 : 8.5;
    this.spacing = compact ? 1.3 : 1.4;
    this.accent = ACCENTS[layout.accent] ?? TEXT;
  }

  get right() {
    return this.width - MARGIN;
  }

  get content() {
    return this.width - 2 * MARGIN;
  }

  /** The height of one line at a size. */
  line(size: number) {
    return size * PT * this.spacing;
  }

  font(size: number, bold = false, colour: RGB = TEXT) {
    this.pdf.setFont(SANS, bold ? "bold" : "normal").setFontSize(size);
    this.pdf.setTextColor(...colour);
  }

  /** Whether `height` fits in what is left of the sheet; otherwise a new one starts. */
  room(height: number): boolean {
    if (this.y + height <= this.height - MARGIN) return false;
    this.pdf.addPage();
    this.y = MARGIN;
    return true;
  }

  text(text: string | string[], x: number, y: number, align: "left" | "right" | "center" = "left") {
    drawText(this.pdf, text, x, y, { align, baseline: "top" });
  }

  wrap(text: string, width: number): string[] {
    return this.pdf.splitTextToSize(text, Math.max(1, width)) as string[];
  }

  rule(colour: RGB, thickness: number, y = this.y, from = MARGIN, to = this.right) {
    this.pdf.setDrawColor(...colour).setLineWidth(thickness);
    this.pdf.line(from, y, to, y);
  }
}

/** Writes "Page 1 / 3" at the foot of every sheet. */
export function numberPages(s: Sheets, word: string) {
  const count = s.pdf.getNumberOfPages();
  for (let page = 1; page <= count; page++) {
    s.pdf.setPage(page);
    s.font(7.5, false, MUTED);
    drawText(s.pdf, `${word} ${page} / ${count}`, s.right, s.height - 8, {
      align: "right",
      baseline: "bottom",
    });
  }
}
