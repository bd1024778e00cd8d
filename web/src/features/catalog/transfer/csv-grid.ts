// A spreadsheet that was saved as text, read into cells.

import { t } from "@/i18n";

const DELIMITERS = [",", ";", "\t", "|"];

export interface CsvGrid {
  headers: string[];
  /** The rows under the header that are not blank. Their cells are not trimmed. */
  rows: string[][];
  delimiter: string;
}

/** The delimiter that the first line has most of outside quotes. */
function delimiterOf(text: string): string {
  const [firstLine = ""] = text.replace(/"[^"]*"/g, "").split(/[\r\n]/, 1);
  const count = (delimiter: string) => firstLine.split(delimiter).length;
  return DELIMITERS.reduce((best, delimiter) => (count(delimiter) > count(best) ? delimiter : best));
}

function splitRows(text: string, delimiter: string): string[][] {
  const rows: string[][] = [];
  let row: string[] = [];
  let cell = "";
  let quoted = false;
  for (let at = 0; at < text.length; at++) {
    const character = text[at];
    const endsRow = character === "\n" || character === "\r";
    if (quoted && text.startsWith('""', at)) {
      cell += '"';
      at++;
    } else if (character === '"') {
      quoted = !quoted;
    } else if (quoted || !(endsRow || character === delimiter)) {
      cell += character;
    } else {
      row.push(cell);
      cell = "";
      if (endsRow) {
        rows.push(row);
        row = [];
      }
    }
  }
  return [...rows, [...row, cell]];
}

const refusal = (problem: string) => new Error(t(`tessaron.catalog.csv_problem_${problem}`));

/** Throws what a person should be told when the text is no table. */
export function readCsvGrid(content: string): CsvGrid {
  const text = content.replace(/^\uFEFF/, "").replace(/^[\r\n]+/, "");
  const delimiter = delimiterOf(text);
  // This also drops the empty row between a carriage return and its line feed.
  const [header, ...rows] = splitRows(text, delimiter).filter((row) => row.some((cell) => cell.trim()));
  if (!header) throw refusal("empty");

  const headers = header.map((heading) => heading.trim());
  if (headers.includes("")) throw refusal("blank_header");
  if (new Set(headers.map((heading) => heading.toLowerCase())).size < headers.length)
    throw refusal("duplicate_headers");
  if (rows.length === 0) throw refusal("no_rows");
  return { headers, rows, delimiter };
}

export function csvText(rows: string[][]): string {
  const quote = (cell: string) => (/[",\r\n]/.test(cell) ? `"${cell.replaceAll('"', '""')}"` : cell);
  return rows.map((row) => `${row.map(quote).join(",")}\r\n`).join("");
}
