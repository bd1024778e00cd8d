// GS1 element strings in their three written forms: a Digital Link, the bracketed form a person reads and
// the raw form a scanner sends.

import { checkDigitOf } from "./catalog/barcodes";

/** FNC1 between fields: the separator that a raw element string carries after a variable-length value. */
export const GROUP_SEPARATOR = "\u001d";

/** Application identifier to value. The first value of an identifier wins. */
export type ElementString = ReadonlyMap<string, string>;

const SHORT_NAMES: Record<string, string> = {
  gtin: "01",
  itip: "8006",
  cpid: "8010",
  gmn: "8013",
  gcn: "255",
  sscc: "00",
  gdti: "253",
  ginc: "401",
  gsin: "402",
  grai: "8003",
  giai: "8004",
  party: "417",
  gln: "414",
  payto: "8020",
  glnx: "254",
  cpv: "22",
  lot: "10",
  ser: "21",
};

/** The identifiers that name what a code is about, in the order in which they are looked for. */
export const IDENTITY_AIS = ["01", "8006", "8004", "8003", "8010", "253", "255", "00", "401", "402"];

function aiOfKey(segment: string): string | undefined {
  return SHORT_NAMES[segment.toLowerCase()] ?? (/^\d{2,4}$/.test(segment) ? segment : undefined);
}

function setOnce(map: Map<string, string>, ai: string, value: string) {
  if (!map.has(ai)) map.set(ai, value);
}

function decoded(segment: string): string | undefined {
  try {
    return decodeURIComponent(segment);
  } catch {
    return undefined;
  }
}

function fromDigitalLink(text: string): ElementString | undefined {
  let url: URL;
  try {
    url = new URL(text);
  } catch {
    return undefined;
  }
  const segments = url.pathname.split("/").filter(Boolean).map(decoded);
  if (segments.some((segment) => segment === undefined)) return undefined;
  const map = new Map<string, string>();
  for (let at = 0; at + 1 < segments.length; at++) {
    const ai = aiOfKey(segments[at] as string);
    if (!ai) continue;
    setOnce(map, ai, segments[at + 1] as string);
    at++;
  }
  if (!IDENTITY_AIS.some((ai) => map.has(ai))) return undefined;
  for (const [name, value] of url.searchParams) {
    const ai = aiOfKey(name);
    if (ai && value) setOnce(map, ai, value);
  }
  return map;
}

function fromBracketed(text: string): ElementString | undefined {
  const group = /\((\d{2,4})\)([^(]*)/y;
  const map = new Map<string, string>();
  let at = 0;
  while (at < text.length) {
    group.lastIndex = at;
    const found = group.exec(text);
    if (!found) return undefined;
    const value = (found[2] as string).trim();
    if (!value) return undefined;
    setOnce(map, found[1] as string, value);
    at = group.lastIndex;
  }
  return map.size > 0 ? map : undefined;
}

function aiLength(start: string): number | undefined {
  const first = Number(start);
  if ([0, 1, 2, 10, 11, 12, 13, 15, 16, 17, 20, 21, 22, 30, 37].includes(first) || first >= 90) return 2;
  if ([23, 24, 25, 40, 41, 42, 71].includes(first)) return 3;
  if ((first >= 31 && first <= 36) || [39, 43, 70, 72, 80, 81, 82].includes(first)) return 4;
  return undefined;
}

/** The length of the data after a fixed-length identifier; nothing for one whose value runs to a separator. */
export function fixedLength(ai: string): number | undefined {
  if (ai === "00") return 18;
  if (ai === "01" || ai === "02") return 14;
  if (["11", "12", "13", "15", "16", "17"].includes(ai)) return 6;
  if (ai === "20") return 2;
  if (/^3[1-6]/.test(ai)) return 6;
  if (ai.startsWith("41")) return 13;
  return undefined;
}

function fromRaw(text: string): ElementString | undefined {
  const map = new Map<string, string>();
  let at = 0;
  while (at < text.length) {
    if (text[at] === GROUP_SEPARATOR) {
      at++;
      continue;
    }
    const length = aiLength(text.slice(at, at + 2));
    const ai = text.slice(at, at + (length ?? 0));
    if (!length || ai.length < length || !/^\d+$/.test(ai)) return undefined;
    at += length;
    const fixed = fixedLength(ai);
    if (fixed !== undefined) {
      const value = text.slice(at, at + fixed);
      if (value.length < fixed) return undefined;
      map.set(ai, value);
      at += fixed;
      continue;
    }
    const end = text.indexOf(GROUP_SEPARATOR, at);
    const value = text.slice(at, end < 0 ? text.length : end);
    if (!value) return undefined;
    setOnce(map, ai, value);
    at += value.length;
  }
  return map;
}

/** The code's elements, or nothing when it is not written as GS1. */
export function parseGs1(scanned: string): ElementString | undefined {
  const text = scanned.trim();
  if (/^https?:\/\//i.test(text)) return fromDigitalLink(text);
  if (text.includes("(")) return fromBracketed(text);
  if (/^\d/.test(text)) return fromRaw(text);
  return undefined;
}

/** An EAN-8, UPC-A, EAN-13 or GTIN-14 whose check digit agrees: a product's own number, not an element string. */
export function isPlainGtin(scanned: string): boolean {
  const text = scanned.trim();
  return (
    /^\d+$/.test(text) &&
    [8, 12, 13, 14].includes(text.length) &&
    text.endsWith(String(checkDigitOf(text.slice(0, -1))))
  );
}
