// The count sheet and the goods received note, laid out for the office printer.

import { createElement } from "react";
import { dates } from "@/domain/dates";
import { unitSymbol } from "@/domain/measures";
import { pdfFonts } from "@/domain/printing/pdf-files";
import { tablePdf } from "@/domain/printing/pdf-table";
import { goodsReceivedNote, type ReceivedLine, stockCountSheet } from "@/domain/printing/stock-sheets";
import { useSession } from "@/domain/session";
import { getSetting } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";
import { currentLanguage, fixedT, t } from "@/i18n";
import { DocumentDialog, documentSheet, type MadeDocument } from "@/parts/document-dialog";
import { ask } from "@/ui";
import type { NamedUnit } from "./shelf";

const today = () => dates().wallClock(Date.now()).date;

function show(title: string, make: () => Promise<MadeDocument>) {
  return ask((answer) => createElement(DocumentDialog, { title, make, onClose: () => answer() }));
}

async function countSheetPdf(rows: NamedUnit[], brandedName: (row: NamedUnit) => string) {
  const [texts, fonts] = await Promise.all([fixedT(currentLanguage(), "stock"), pdfFonts()]);
  const counted = rows
    .filter(({ unit }) => unit.archivedAt === null && unit.mode !== "expanded")
    .sort((a, b) => a.name.localeCompare(b.name))
    .map((row) => ({
      name: brandedName(row),
      unit: unitSymbol(row.unit.unit),
      onHandMilli: row.unit.onHandMilli ?? undefined,
    }));
  const sheet = stockCountSheet(
    counted,
    { date: dates().calendarDate(today()) },
    texts,
    [getSetting(venue.name)],
    documentSheet(),
    texts("page"),
  );
  return { pdf: tablePdf(sheet, fonts), baseName: "count-sheet" };
}

export function printCountSheet(rows: NamedUnit[], brandedName: (row: NamedUnit) => string) {
  return show(t("tessaron.inventory.count_sheet"), () => countSheetPdf(rows, brandedName));
}

export function printGoodsReceived(lines: ReceivedLine[], reference: string | undefined) {
  return show(t("tessaron.inventory.goods_received"), async () => {
    const [texts, fonts] = await Promise.all([fixedT(currentLanguage(), "stock"), pdfFonts()]);
    const note = goodsReceivedNote(
      lines,
      { date: dates().calendarDate(today()), reference, receivedBy: useSession.getState().staff?.name },
      texts,
      [getSetting(venue.name)],
      documentSheet(),
      texts("page"),
    );
    return { pdf: tablePdf(note, fonts), baseName: "goods-received" };
  });
}
