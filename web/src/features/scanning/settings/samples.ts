// Codes to scan off the screen, so that a venue sees what its scanner makes of each kind.

import { checkDigitOf, normaliseBarcodes } from "@/domain/catalog/barcodes";
import type { CatalogEntry } from "@/domain/catalog/published";
import { fixedLength, GROUP_SEPARATOR } from "@/domain/gs1";
import { handoffUrl } from "../codes/handoff";
import { layoutProblem } from "../codes/labels";

export type SampleKind = "product" | "gs1" | "store" | "handoff";

/** How a sample is drawn on the screen. */
export type Drawing =
  { kind: "ean"; digits: string } | { kind: "gs1-128"; elementString: string } | { kind: "qr"; text: string };

export interface Sample {
  /** What a scan of it should deliver. */
  text: string;
  drawing?: Drawing;
  /** The ways of writing it that are shown beside the drawing. */
  written: string[];
}

const FALLBACK_GTIN = "4006381333931";

/** The first EAN-13 or UPC-A of the catalog, so that the sample can be looked up too. */
export function productSample(entries: readonly CatalogEntry[] | undefined): Sample {
  const codes = (entries ?? []).flatMap(({ item }) => normaliseBarcodes(item.barcodes));
  const gtin = codes.find(({ code, kind }) => kind === "gtin" && (code.length === 13 || code.length === 12));
  const code = gtin?.code ?? FALLBACK_GTIN;
  return { text: code, drawing: { kind: "ean", digits: code }, written: [code] };
}

export interface Gs1Choice {
  gtin: string;
  amount: "weight" | "price";
  batch: string;
  serial: string;
}

/** Letters, digits, "_" and "-" only, which every scanner sends alike. */
const plainPart = (text: string) => text.replace(/[^A-Za-z0-9_-]/g, "").slice(0, 20);

export function gs1Sample({ gtin, amount, batch, serial }: Gs1Choice): Sample {
  const gtin14 = gtin.padStart(14, "0");
  const [ai, value] = amount === "weight" ? ["3103", "000350"] : ["3922", "450"];
  const parts: [string, string][] = [
    ["01", gtin14],
    [ai, value],
  ];
  if (plainPart(batch)) parts.push(["10", plainPart(batch)]);
  if (plainPart(serial)) parts.push(["21", plainPart(serial)]);
  // What the bars carry and a scanner sends: a value of no fixed length is closed by a separator, unless last.
  const raw = parts
    .map(([each, data], at) =>
      fixedLength(each) === undefined && at < parts.length - 1 ? each + data + GROUP_SEPARATOR : each + data,
    )
    .join("");
  const bracketed = parts.map(([each, data]) => `(${each})${data}`).join("");
  const path = parts
    .filter(([each]) => each === "01" || each === "10" || each === "21")
    .map(([each, data]) => `${each}/${data}`)
    .join("/");
  return {
    text: raw,
    drawing: { kind: "gs1-128", elementString: raw },
    written: [bracketed, `https://id.gs1.org/${path}?${ai}=${value}`],
  };
}

/** A label in the venue's layout, or in the most common one: product 12345 at 0.350 or at 4.50. */
export function storeSample(layout: string): Sample {
  const used = layout && !layoutProblem(layout) ? layout : "2IIIIIWWWWWC";
  const item = "12345";
  const amount = used.includes("W") ? "00000350" : "00000450";
  const counters = { I: 0, W: 0, P: 0 };
  const itemDigits = used.split("").filter((slot) => slot === "I").length;
  const amountDigits = used.split("").filter((slot) => slot === "W" || slot === "P").length;
  const itemText = item.padStart(itemDigits, "0").slice(-itemDigits);
  const amountText = amount.slice(-amountDigits);
  let digits = "";
  for (const slot of used) {
    if (slot === "I") digits += itemText[counters.I++];
    else if (slot === "W" || slot === "P") digits += amountText[counters.W++];
    else if (slot === "C") digits += String(checkDigitOf(digits));
    else digits += slot;
  }
  // EAN-13 or UPC-A bars end on a check digit: a scanner refuses any others.
  const drawable =
    (digits.length === 12 || digits.length === 13) &&
    digits.endsWith(String(checkDigitOf(digits.slice(0, -1))));
  return { text: digits, ...(drawable && { drawing: { kind: "ean", digits } }), written: [digits] };
}

/** A reference of its own for each page visit, so that the sample stays the same while it is scanned. */
export const sampleReference = () => `S-${Date.now().toString(36).toUpperCase()}`;

export function handoffSample(
  ref: string,
  {
    host,
    currency,
    asUrl,
    secondName,
  }: { host: string; currency: string; asUrl: boolean; secondName: boolean },
): Sample {
  const ticket = {
    v: 1,
    src: "sample",
    ref,
    currency,
    items: [
      {
        sku: "lemonade",
        name: "Lemonade",
        ...(secondName && { nameKa: "ლიმონათი" }),
        qty: 2,
        priceMinor: 350,
      },
      { sku: "cider", name: "Cider", qty: 1, priceMinor: 520, minimumAge: 18 },
    ],
  };
  const payload = JSON.stringify(ticket);
  const text = asUrl ? handoffUrl(host, payload) : payload;
  return { text, drawing: { kind: "qr", text }, written: [text] };
}
