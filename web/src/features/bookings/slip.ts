// The booking slip: on this device's receipt printer, or as a PDF in Downloads where there is none.

import { dates } from "@/domain/dates";
import { showFailure } from "@/domain/failures";
import { moneyFormat } from "@/domain/money";
import { formatMoney } from "@/domain/money-format";
import { notifyPrintFailure, printJob } from "@/domain/print-jobs";
import { centred, PAPER, twoColumns, wrapped } from "@/domain/print-layout";
import { receiptPdf } from "@/domain/print-pdf";
import { pdfFonts, savePdf } from "@/domain/print-pdf-files";
import { foldPrintText, textToPrintOps } from "@/domain/print-text";
import { receiptPrinter } from "@/domain/printers";
import { startOf } from "@/domain/reservations";
import { getSetting } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";
import { t } from "@/i18n";
import type { ReservationFields } from "@/native/bindings.gen";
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

/** "booking-2026-12-28-1930-ana-silva": the booking's start and its party, in letters a file name keeps. */
function fileBaseOf({ partyName, startsAt }: ReservationFields): string {
  const { date, time } = startOf({ startsAt });
  const party = foldPrintText(partyName, "translit")
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, "-")
    .replace(/^-|-$/g, "")
    .slice(0, 32);
  return `booking-${date}-${time.replace(":", "")}-${party || "party"}`;
}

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
    const text = slipText(slip, PAPER["80mm"].columns, "utf8");
    const { path } = await savePdf(fileBaseOf(fields), receiptPdf({ text, paper: "80mm" }, await pdfFonts()));
    toast.success(t("tessaron.reservations.slip_saved"), { description: path });
  } catch (error) {
    showFailure(error);
  }
}
