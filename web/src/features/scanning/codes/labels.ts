// Weight and price labels: those the venue's own scale prints in its layout, and GS1 weight labels.

import { checkDigitOf, withoutWhiteSpace } from "@/domain/catalog/barcodes";
import { parseGs1 } from "@/domain/gs1";

export interface LabelReading {
  /** Digits, or a GTIN. */
  itemCode: string;
  qtyMilli?: number;
  priceMinor?: number;
  /** Only on GS1 labels. */
  unit?: "kg" | "lb" | "l";
}

export const LABEL_PRESETS = ["2IIIIIWWWWWC", "2IIIIIPPPPPC", "2IIIIWWWWWWC", "2IIIIPPPPPPC"];

export type LayoutProblem = "characters" | "no_item" | "no_amount" | "both_amounts" | "empty";

/** What is wrong with a layout; nothing when it can be read by. */
export function layoutProblem(layout: string): LayoutProblem | undefined {
  if (!layout) return "empty";
  if (!/^[IWPC\d]+$/.test(layout)) return "characters";
  if (!layout.includes("I")) return "no_item";
  const weighs = layout.includes("W");
  const prices = layout.includes("P");
  if (!weighs && !prices) return "no_amount";
  return weighs && prices ? "both_amounts" : undefined;
}

export function readStoreLabel(
  scanned: string,
  layout: string,
  weightDecimals: number,
): LabelReading | undefined {
  if (layoutProblem(layout)) return undefined;
  const digits = withoutWhiteSpace(scanned);
  if (!/^\d+$/.test(digits) || digits.length !== layout.length) return undefined;
  let item = "";
  let weight = "";
  let price = "";
  for (let at = 0; at < layout.length; at++) {
    const slot = layout[at] as string;
    const digit = digits[at] as string;
    if (slot === "I") item += digit;
    else if (slot === "W") weight += digit;
    else if (slot === "P") price += digit;
    else if (slot === "C") {
      if (at === layout.length - 1 && Number(digit) !== checkDigitOf(digits.slice(0, at))) return undefined;
    } else if (slot !== digit) return undefined;
  }
  if (weight) {
    const qtyMilli = Number(weight) * 10 ** (3 - weightDecimals);
    return qtyMilli > 0 ? { itemCode: item, qtyMilli } : undefined;
  }
  const priceMinor = Number(price);
  return priceMinor > 0 ? { itemCode: item, priceMinor } : undefined;
}

const WEIGHT_AIS = [
  ["310", "kg"],
  ["320", "lb"],
  ["315", "l"],
] as const;

function thousandths(value: string, decimals: number): number | undefined {
  if (!/^\d{6}$/.test(value)) return undefined;
  const whole = value.slice(0, 6 - decimals);
  const fraction = value.slice(6 - decimals);
  if (fraction.length > 3 && /[^0]/.test(fraction.slice(3))) return undefined;
  return Number(whole || "0") * 1000 + Number(fraction.slice(0, 3).padEnd(3, "0"));
}

export function readGs1WeightLabel(scanned: string): LabelReading | undefined {
  const elements = parseGs1(scanned);
  const gtin = elements?.get("01");
  if (!elements || !gtin || !/^\d{8,14}$/.test(gtin)) return undefined;
  if ([...elements.keys()].some((ai) => /^39[23]\d$/.test(ai))) return undefined;
  for (const [prefix, unit] of WEIGHT_AIS) {
    for (let decimals = 0; decimals <= 5; decimals++) {
      const value = elements.get(`${prefix}${decimals}`);
      if (value === undefined) continue;
      const qtyMilli = thousandths(value, decimals);
      return qtyMilli ? { itemCode: gtin, qtyMilli, unit } : undefined;
    }
  }
  return undefined;
}

/** The in-store layout first, then a GS1 weight label. */
export function readLabel(scanned: string, layout: string, weightDecimals: number): LabelReading | undefined {
  return readStoreLabel(scanned, layout, weightDecimals) ?? readGs1WeightLabel(scanned);
}

/** The same code: the same text, or both all digits and the same without leading zeros. */
export function sameCode(first: string, second: string): boolean {
  if (first === second) return true;
  const digits = /^\d+$/;
  return digits.test(first) && digits.test(second) && first.replace(/^0+/, "") === second.replace(/^0+/, "");
}
