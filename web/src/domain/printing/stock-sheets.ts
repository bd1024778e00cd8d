// The stock's sheets for the office printer: the count sheet that is filled in by hand, and the goods received
// note. `texts` are the `stock` texts of the sheet's language.

import type { Translate } from "@/i18n";
import type { TableColumn, TableDocument } from "./pdf-table";
import type { Sheet } from "./printers";

export interface CountedUnit {
  name: string;
  brand?: string;
  unit: string;
  /** In thousandths of its unit; unknown when it was never counted. */
  onHandMilli?: number;
}

const quantity = (milli: number) => String(Number((milli / 1000).toFixed(3)));

/** The lines under a sheet's title: its date, then whichever of the others are known. */
function metaRows(texts: Translate, date: string, known: Record<string, string | undefined>) {
  return [
    { label: texts("date"), value: date },
    ...Object.entries(known).flatMap(([key, value]) => (value ? [{ label: texts(key), value }] : [])),
  ];
}

export function stockCountSheet(
  units: CountedUnit[],
  at: { date: string; countedBy?: string },
  texts: Translate,
  headerLines: string[],
  sheet: Sheet,
  pageWord: string,
): TableDocument {
  return {
    sheet,
    headerLines,
    title: texts("sheet_title"),
    metaRows: metaRows(texts, at.date, { counted_by: at.countedBy }),
    columns: [
      { label: texts("item") },
      { label: texts("unit"), widthMm: 22 },
      { label: texts("on_hand"), widthMm: 26, right: true },
      { label: texts("counted"), widthMm: 30, blank: true },
      { label: texts("note"), widthMm: 44, blank: true },
    ],
    rows: units.map((unit) => [
      unit.brand ? `${unit.name} (${unit.brand})` : unit.name,
      unit.unit,
      unit.onHandMilli === undefined ? texts("not_counted") : `${quantity(unit.onHandMilli)} ${unit.unit}`,
      "",
      "",
    ]),
    notes: [texts("sheet_note")],
    signatureLabels: [texts("counted_by"), texts("checked_by")],
    pageWord,
  };
}

export interface ReceivedLine {
  name: string;
  unit: string;
  qtyMilli: number;
  /** Already written as an amount. */
  unitCost?: string;
  lot?: string;
  expires?: string;
}

export function goodsReceivedNote(
  lines: ReceivedLine[],
  at: { date: string; reference?: string; receivedBy?: string },
  texts: Translate,
  headerLines: string[],
  sheet: Sheet,
  pageWord: string,
): TableDocument {
  const costs = lines.some(({ unitCost }) => unitCost);
  const lots = lines.some(({ lot, expires }) => lot || expires);
  const columns: TableColumn[] = [
    { label: texts("item") },
    { label: texts("unit"), widthMm: 22 },
    { label: texts("qty"), widthMm: 22, right: true },
    ...(costs ? [{ label: texts("unit_cost"), widthMm: 28, right: true }] : []),
    ...(lots
      ? [
          { label: texts("lot"), widthMm: 30 },
          { label: texts("expires"), widthMm: 26 },
        ]
      : []),
  ];
  return {
    sheet,
    headerLines,
    title: texts("grn_title"),
    metaRows: metaRows(texts, at.date, { reference: at.reference, received_by: at.receivedBy }),
    columns,
    rows: lines.map((line) => [
      line.name,
      line.unit,
      quantity(line.qtyMilli),
      ...(costs ? [line.unitCost ?? ""] : []),
      ...(lots ? [line.lot ?? "", line.expires ?? ""] : []),
    ]),
    notes: [],
    signatureLabels: [texts("received_by"), texts("delivered_by")],
    pageWord,
  };
}
