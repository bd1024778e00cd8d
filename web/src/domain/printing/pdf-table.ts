// Table documents: sheets with columns, some of them boxes to fill in by hand.

import { jsPDF } from "jspdf";
import {
  bytesOf,
  FILL,
  MARGIN,
  MUTED,
  numberPages,
  type PdfFonts,
  PLAIN_LOOK,
  PT,
  RULE,
  SHEETS,
  Sheets,
  TEXT,
  withFonts,
} from "./pdf";
import type { Sheet } from "./printers";

export interface TableColumn {
  label: string;
  /** Its own width; the columns without one share what is left, at least 20 mm each. */
  widthMm?: number;
  right?: boolean;
  /** An empty box to write in. */
  blank?: boolean;
}

export interface TableDocument {
  sheet: Sheet;
  headerLines: string[];
  title: string;
  metaRows: { label: string; value: string }[];
  columns: TableColumn[];
  rows: string[][];
  notes: string[];
  signatureLabels: string[];
  pageWord: string;
}

function columnWidths(columns: TableColumn[], content: number): number[] {
  const fixed = columns.reduce((sum, { widthMm }) => sum + (widthMm ?? 0), 0);
  const free = columns.filter(({ widthMm }) => widthMm === undefined).length;
  const shared = free ? Math.max(20, (content - fixed) / free) : 0;
  return columns.map(({ widthMm }) => widthMm ?? shared);
}

/** A table document on its sheets, the table's head repeated on each. */
export function tablePdf(doc: TableDocument, fonts: PdfFonts): Uint8Array {
  const pdf = withFonts(new jsPDF({ unit: "mm", format: SHEETS[doc.sheet], compress: true }), fonts);
  const s = new Sheets(pdf, doc.sheet, PLAIN_LOOK);
  const [first = "", ...rest] = doc.headerLines;
  s.font(13, true);
  s.text(first, MARGIN, s.y);
  s.y += s.line(13);
  s.font(8.5, false, MUTED);
  for (const line of rest) {
    s.text(line, MARGIN, s.y);
    s.y += s.line(8.5);
  }
  s.y += 1;
  s.rule(TEXT, 0.6);
  s.y += 3;
  s.font(15, true);
  s.text(doc.title, MARGIN, s.y);
  s.y += s.line(15) + 2;
  for (const row of doc.metaRows) {
    s.font(10);
    // A value of several lines, such as an address, keeps its breaks and wraps within the page.
    const lines = row.value.split("\n").flatMap((line) => s.wrap(line, MARGIN + s.content - 56));
    s.room(lines.length * s.line(10));
    s.font(8.5, false, MUTED);
    s.text(row.label, MARGIN, s.y);
    s.font(10);
    s.text(lines, 56, s.y);
    s.y += Math.max(1, lines.length) * s.line(10);
  }
  s.y += 4;

  const widths = columnWidths(doc.columns, s.content);
  const lefts = widths.map(
    (_, index) => MARGIN + widths.slice(0, index).reduce((sum, width) => sum + width, 0),
  );
  const head = () => {
    const height = s.line(8.5) + 3;
    s.pdf.setFillColor(...FILL);
    s.pdf.rect(MARGIN, s.y, s.content, height, "F");
    s.font(8.5, true, MUTED);
    doc.columns.forEach((column, index) => {
      const left = lefts[index] ?? MARGIN;
      const width = widths[index] ?? 20;
      if (column.right) s.text(column.label, left + width - 2, s.y + 1.5, "right");
      else s.text(column.label, left + 2, s.y + 1.5);
    });
    s.y += height;
  };
  head();
  const rowHeight = 10 * PT * 1.4 + 2.5;
  for (const row of doc.rows) {
    if (s.room(rowHeight)) head();
    s.font(10);
    doc.columns.forEach((column, index) => {
      const left = lefts[index] ?? MARGIN;
      const width = widths[index] ?? 20;
      if (column.blank) {
        s.pdf.setDrawColor(...RULE).setLineWidth(0.3);
        s.pdf.rect(left + 1.5, s.y + 0.8, width - 3, rowHeight - 1.6, "S");
        return;
      }
      const cell = s.wrap(row[index] ?? "", width - 4)[0] ?? "";
      if (column.right) s.text(cell, left + width - 2, s.y + 1.25, "right");
      else s.text(cell, left + 2, s.y + 1.25);
    });
    s.y += rowHeight;
    s.rule(RULE, 0.2);
  }
  s.y += 5;
  for (const note of doc.notes) {
    s.font(8.5, false, MUTED);
    const lines = s.wrap(note, s.content);
    s.room(lines.length * s.line(8.5));
    s.text(lines, MARGIN, s.y);
    s.y += lines.length * s.line(8.5);
  }
  if (doc.signatureLabels.length) {
    const count = doc.signatureLabels.length;
    const width = Math.min(70, (s.content - 10 * (count - 1)) / count);
    s.room(16 + s.line(8.5));
    s.y += 14;
    doc.signatureLabels.forEach((label, index) => {
      const left = MARGIN + index * (width + 10);
      s.rule(TEXT, 0.3, s.y, left, left + width);
      s.font(8.5, false, MUTED);
      s.text(label, left, s.y + 1.5);
    });
  }
  numberPages(s, doc.pageWord);
  return bytesOf(pdf);
}
