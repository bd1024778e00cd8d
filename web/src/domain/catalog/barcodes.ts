// The codes that a scanner may read for an item.

import { asChoice } from "../json-readers";
import type { Barcode } from "./types";

export const BARCODE_KINDS = ["gtin", "internal", "other"] as const;

export interface TypedBarcode {
  code: string;
  kind: (typeof BARCODE_KINDS)[number];
}

const GTIN_LENGTHS = [8, 12, 13, 14];
const MAX_LENGTH = 48;

export const withoutWhiteSpace = (text: string) => text.replace(/\s/g, "");

const isAllDigits = (code: string) => /^\d+$/.test(code);

/** Numbers that a shop hands out itself. */
const isRestricted = (code: string) => /^(02|2\d)\d{11}$/.test(code);

/** The kind of a code that nobody has said anything about. */
export function automaticKind(code: string): TypedBarcode["kind"] {
  return isAllDigits(code) && GTIN_LENGTHS.includes(code.length) && !isRestricted(code) ? "gtin" : "internal";
}

/** Each code without white space and with a kind; empty ones are dropped. */
export function normaliseBarcodes(barcodes: readonly Barcode[] | undefined): TypedBarcode[] {
  return (barcodes ?? []).flatMap((barcode) => {
    const given = typeof barcode === "string" ? { code: barcode, kind: undefined } : barcode;
    const code = withoutWhiteSpace(given.code);
    return code ? { code, kind: asChoice(given.kind, BARCODE_KINDS) ?? automaticKind(code) } : [];
  });
}

/** The GS1 check digit that follows these digits. */
export function checkDigitOf(digits: string): number {
  const sum = [...digits].reverse().reduce((total, digit, at) => total + Number(digit) * (at % 2 ? 1 : 3), 0);
  return (10 - (sum % 10)) % 10;
}

function gtinProblem(code: string): string | undefined {
  if (!isAllDigits(code)) return "a GTIN is all digits — mark this one as an internal or other code";
  if (!GTIN_LENGTHS.includes(code.length))
    return `a GTIN is 8, 12, 13 or 14 digits — this one is ${code.length}`;
  if (isRestricted(code))
    return "this is a restricted-circulation code (a 02 or 2x prefix) — it is assigned inside a shop and means nothing elsewhere, so mark it internal";
  const expected = String(checkDigitOf(code.slice(0, -1)));
  return code.endsWith(expected)
    ? undefined
    : `the check digit does not match — it should end in ${expected}`;
}

/** Why a code cannot be right; nothing when it can. */
export function barcodeProblem(barcode: TypedBarcode): string | undefined {
  const code = withoutWhiteSpace(barcode.code);
  if (!code) return "the barcode is empty";
  if (/[^ -~]/.test(code)) return "the barcode has characters a scanner cannot send";
  if (code.length > MAX_LENGTH) return "the barcode is too long to be a barcode";
  return barcode.kind === "gtin" ? gtinProblem(code) : undefined;
}
