// Passports and identity cards, read from their machine-readable zone (ICAO 9303).

import { iso31661Alpha3ToAlpha2 } from "iso-3166/1-a3-to-1-a2.js";
import { type ParseResult, parse } from "mrz";
import { isCalendarDate } from "../calendar";

export interface IdentityDocument {
  /** The holder's personal number where the country puts one on it, else the document's own. */
  idNumber: string;
  /** Who issued it, as an ISO 3166 code. */
  country?: string;
  name: string;
  /** "YYYY-MM-DD". */
  birthDate?: string;
}

/** The length of a line by that of the whole zone: a card has three lines, the larger formats two. */
const LINE_LENGTHS: Record<number, number> = { 90: 30, 72: 36, 88: 44 };

/** Germany alone signs with one letter. */
const COUNTRIES: Record<string, string> = { ...iso31661Alpha3ToAlpha2, D: "DE" };

function parseZone(text: string): ParseResult | undefined {
  // Scanners differ in whether and how they end a line.
  const zone = text.replace(/\s/g, "").toUpperCase();
  const lineLength = LINE_LENGTHS[zone.length];
  if (!lineLength || !/^[A-Z0-9<]+$/.test(zone)) return undefined;
  try {
    return parse(zone.match(new RegExp(`.{${lineLength}}`, "g")) ?? []);
  } catch {
    return undefined;
  }
}

/** The zone has no century, so it is the latest one that does not put the birth in the future. */
function birthDateOf(digits: string | null | undefined, today: string): string | undefined {
  const date = digits?.replace(/^(\d\d)(\d\d)(\d\d)$/, "$1-$2-$3");
  return [`20${date}`, `19${date}`].find((candidate) => isCalendarDate(candidate) && candidate <= today);
}

function georgianPersonalNumber({ optional1, optional2, personalNumber }: ParseResult["fields"]) {
  return [optional1, optional2, personalNumber].join(" ").match(/\b\d{11}\b/)?.[0];
}

const titleCase = (name: string) => name.toLowerCase().replace(/\b[a-z]/g, (letter) => letter.toUpperCase());

/** Nothing for any other scan, and for a misread one, whose check digits do not agree. */
export function readIdentityDocument(text: string, today: string): IdentityDocument | undefined {
  const zone = parseZone(text);
  const misread = zone?.details.some(({ field, valid }) => field?.endsWith("CheckDigit") && !valid);
  if (!zone?.documentNumber || misread) return undefined;

  const { fields } = zone;
  const country = COUNTRIES[fields.issuingState ?? ""];
  return {
    idNumber: (country === "GE" && georgianPersonalNumber(fields)) || zone.documentNumber,
    country,
    name: titleCase([fields.firstName, fields.lastName].filter(Boolean).join(" ")),
    birthDate: birthDateOf(fields.birthDate, today),
  };
}
