// What the bench says about a scanned text: how it looks, and what the till would make of it.

import { checkDigitOf } from "@/domain/catalog/barcodes";

/** The characters that a URL may hold. */
const URL_CHARACTERS = /^[A-Za-z0-9\-._~:/?#[\]@!$&'()*+,;=%]*$/;

export type UrlFault = "characters" | "shape";

export function urlFault(text: string): UrlFault | undefined {
  if (!text.startsWith("http")) return undefined;
  if (!URL_CHARACTERS.test(text)) return "characters";
  return /^https?:\/\/\S+$/.test(text) ? undefined : "shape";
}

export type Shape =
  | { kind: "symbology"; identifier: string }
  | { kind: "gtin"; length: number; checks: boolean }
  | { kind: "isbn10"; checks: boolean }
  | { kind: "code39" }
  | { kind: "text" };

function isbnChecks(text: string): boolean {
  const sum = [...text].reduce(
    (total, char, at) => total + (char === "X" ? 10 : Number(char)) * (10 - at),
    0,
  );
  return sum % 11 === 0;
}

/** What the characters of a code look like, for one that no recognizer turned into a ticket. */
export function shapeOf(text: string): Shape {
  if (/^\][A-Za-z0-9]{2}/.test(text)) return { kind: "symbology", identifier: text.slice(0, 3) };
  if (/^\d+$/.test(text) && [8, 12, 13, 14].includes(text.length))
    return {
      kind: "gtin",
      length: text.length,
      checks: text.endsWith(String(checkDigitOf(text.slice(0, -1)))),
    };
  if (/^\d{9}[\dX]$/.test(text)) return { kind: "isbn10", checks: isbnChecks(text) };
  if (/^[A-Z0-9 \-.$/+%]+$/.test(text)) return { kind: "code39" };
  return { kind: "text" };
}
