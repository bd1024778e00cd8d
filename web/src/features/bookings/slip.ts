// The booking slip: on this device's receipt printer, or as a PDF in Downloads where there is none.

import { dates } from "@/domain/dates";
import { showFailure } from "@/domain/failures";
import { moneyFormat } from "@/domain/money";
import { formatMoney } from "@/domain/money-format";
import { notifyPrintFailure, printJob } from "@/domain/print-jobs";
import { centred, PAPER, twoColumns, wrapped } from "@/domain/print-layout";
import { foldPrintText, textToPrintOps } from "@/domain/print-text";
import { receiptPrinter } from "@/domain/printers";
import { startOf } from "@/domain/reservations";
import { getSetting } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";
import { t } from "@/i18n";
import type { ReservationFields } from "@/native/bindings.gen";
import { saveToDownloads } from "@/native/files";
import { toast } from "@/ui";

export interface Slip {
  heading: string[];
  /** A label and its value; a long value goes on lines of its own under the label. */
  rows: [label: string, value: string][];
}

/** What the slip says, in the venue's formats. `placeNames` are the claims as the book names them. */
export function slipOf(fields: ReservationFields, placeNames: string, format = dates()): Slip {
  const text = (key: string, values?: Record<string, unknown>) => t(`tessaron.reservations.${key}`, values);
  const { date, time } = startOf(fields);
  const deposit = fields.depositMinor ?? 0;
  const rows: [string, string | null | undefined | false][] = [
    [text("field_party_name"), fields.partyName],
    [text("field_date"), format.calendarDate(date)],
    [text("field_time"), format.timeOfDay(time)],
    [text("field_length"), text("minutes", { count: fields.durationMin })],
    [text("field_party_size"), fields.partySize ? String(fields.partySize) : undefined],
    [text("field_phone"), fields.phone],
    [text("field_claims"), placeNames],
    [text("field_note"), fields.note],
    [text("field_deposit"), deposit > 0 && formatMoney(deposit, moneyFormat())],
    [text("field_deposit_note"), fields.depositNote],
  ];
  return {
    heading: [getSetting(venue.name), text("slip_title")].filter(Boolean),
    rows: rows.flatMap(([label, value]) => (value ? [[label, value] as [string, string]] : [])),
  };
}

/** Fixed-width lines for a roll of `columns`, each text folded for the printer's characters. */
export function slipText({ heading, rows }: Slip, columns: number, encoding: string): string {
  const fold = (text: string) => foldPrintText(text, encoding);
  const lines = [...heading.map((line) => centred(fold(line), columns)), "-".repeat(columns)];
  for (const [label, value] of rows.map(([label, value]) => [fold(label), fold(value)] as const)) {
    if ([...label].length + [...value].length + 1 <= columns) lines.push(twoColumns(label, value, columns));
    else lines.push(label, ...wrapped(value, columns - 2).map((line) => `  ${line}`));
  }
  return lines.join("\n");
}

async function slipPdf(slip: Slip): Promise<Uint8Array> {
  const { jsPDF } = await import("jspdf");
  const page = new jsPDF({ unit: "mm", format: "a6" });
  // The built-in fonts know Latin letters only, so the text is spelled in them.
  const fold = (text: string) => foldPrintText(text, "translit");
  const [name, ...rest] = slip.heading;
  let y = 16;
  page
    .setFont("helvetica", "bold")
    .setFontSize(14)
    .text(fold(name ?? ""), 52.5, y, { align: "center" });
  for (const line of rest) {
    y += 6;
    page.setFont("helvetica", "normal").setFontSize(10).text(fold(line), 52.5, y, { align: "center" });
  }
  y += 6;
  page.setLineWidth(0.2).line(10, y, 95, y);
  for (const [label, value] of slip.rows) {
    y += 7;
    page.setFont("helvetica", "normal").setFontSize(9).text(fold(label), 10, y);
    const lines: string[] = page
      .setFont("helvetica", "bold")
      .setFontSize(10)
      .splitTextToSize(fold(value), 55);
    page.text(lines, 40, y);
    y += (lines.length - 1) * 4.5;
  }
  return new Uint8Array(page.output("arraybuffer"));
}

const fileNameOf = ({ partyName, startsAt }: ReservationFields) => {
  const { date, time } = startOf({ startsAt });
  const party = foldPrintText(partyName, "translit")
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, "-");
  return `booking-${date}-${time.replace(":", "")}-${party.replace(/^-|-$/g, "").slice(0, 32) || "party"}.pdf`;
};

/** Prints the slip, or saves it, and says which; any failure is shown. */
export async function printSlip(fields: ReservationFields, placeNames: string): Promise<void> {
  const slip = slipOf(fields, placeNames);
  const printer = receiptPrinter();
  if (printer) {
    const { columns } = PAPER[printer.paperWidth];
    const ops = textToPrintOps(slipText(slip, columns, printer.encoding), printer.cutFeedLines);
    await printJob(printer, "reservation_slip", ops).then(
      () => toast.success(t("tessaron.reservations.slip_printed", { printer: printer.name })),
      notifyPrintFailure,
    );
    return;
  }
  try {
    const path = await saveToDownloads(fileNameOf(fields), await slipPdf(slip));
    toast.success(t("tessaron.reservations.slip_saved"), { description: path });
  } catch (error) {
    showFailure(error);
  }
}
