// What one cell of a spreadsheet says. Nothing is guessed or rounded: a doubtful cell is refused.

import { isWebAddress } from "@/domain/pictures";

export type CsvReason =
  | "required"
  | "blank"
  | "brand-required"
  | "duplicate"
  | "not-a-number"
  | "not-a-whole-number"
  | "negative"
  | "ambiguous"
  | "too-many-decimals"
  | "not-a-yes-or-no"
  | "not-a-url";

export type Reading<T> = { value: T } | { refused: CsvReason };

export function wholeNumber(cell: string): Reading<number> {
  const text = cell.replace(/\s/g, "");
  const value = Number(text);
  if (!text) return { refused: "blank" };
  if (!/^-?\d+$/.test(text) || !Number.isSafeInteger(value)) return { refused: "not-a-whole-number" };
  return value < 0 ? { refused: "negative" } : { value: Math.abs(value) };
}

/** An amount with a point or a comma, in minor units. */
export function decimalPrice(cell: string, digits: number): Reading<number> {
  const text = cell.replace(/[\s\p{Sc}]/gu, "");
  if (!text) return { refused: "blank" };
  if (text.split(/[.,]/).length > 2) return { refused: "ambiguous" };

  const [, sign, whole = "", fraction = ""] = /^([+-]?)(\d*)[.,]?(\d*)$/.exec(text) ?? [];
  if (whole + fraction === "") return { refused: "not-a-number" };
  if (fraction.length > digits) return { refused: "too-many-decimals" };
  const value = Number(whole + fraction.padEnd(digits, "0"));
  if (!Number.isSafeInteger(value)) return { refused: "not-a-number" };
  return sign === "-" && value !== 0 ? { refused: "negative" } : { value };
}

const YES = ["true", "yes", "y", "1", "x", "in stock", "available", "დიახ", "კი"];
const NO = ["false", "no", "n", "0", "out of stock", "unavailable", "არა"];

export function yesOrNo(cell: string): Reading<boolean> {
  const word = cell.toLowerCase();
  return YES.includes(word) || NO.includes(word)
    ? { value: YES.includes(word) }
    : { refused: "not-a-yes-or-no" };
}

export function webAddress(cell: string): Reading<string> {
  return isWebAddress(cell) ? { value: cell } : { refused: "not-a-url" };
}

export function listOfWords(cell: string): Reading<string[]> {
  const separator = [";", "|"].find((each) => cell.includes(each)) ?? ",";
  return { value: cell.split(separator).flatMap((word) => word.trim() || []) };
}
