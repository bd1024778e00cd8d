// Units of measure, and quantities as whole thousandths of one.

import { hasText, type Translate, t } from "@/i18n";
import { moneyFormat } from "./money";
import { parseMoney, plainAmount } from "./money-format";

export const MILLI = 1000;
export const QUANTITY_DECIMALS = 3;

/** The units that a price can be per. Pieces and packs are counted, not measured. */
const MEASURES = "kg g jin lb oz l ml floz gal m cm ft yd sqm sqft min h day".split(" ");

/** The measure that an item is sold by; nothing when it is sold by the piece. */
export function measureOf({ soldBy }: { soldBy?: string }): string | undefined {
  return MEASURES.find((measure) => measure === soldBy?.trim().toLowerCase());
}

/** Where the names of units lie: a document looks them up in its own language with `fixedT(language, UNIT_NAMES)`. */
export const UNIT_NAMES = "tessaron.units";

const screenUnits: Translate = (unit) => t(`${UNIT_NAMES}.${unit}`);

/** A unit's short name, in the screen's language unless `names` are another language's. */
export function unitSymbol(unit: string | null | undefined, names = screenUnits): string {
  return hasText(`${UNIT_NAMES}.${unit ?? "pc"}`) ? names(unit ?? "pc") : (unit ?? "");
}

/** What a price is for: "kg", "100 g". */
export function priceUnit(unit: string, basis = 1, names = screenUnits): string {
  return basis > 1 ? `${basis} ${unitSymbol(unit, names)}` : unitSymbol(unit, names);
}

export function decimalSeparator(): string {
  return moneyFormat().decimalSeparator === "comma" ? "," : ".";
}

export function parseQuantity(text: string): number | undefined {
  return parseMoney(text, QUANTITY_DECIMALS);
}

/** Without trailing zeros: "0.35", "2". */
export function plainQuantity(milli: number): string {
  return plainAmount(milli, QUANTITY_DECIMALS, decimalSeparator()).replace(/[.,]?0{1,3}$/, "");
}

export function quantityText(milli: number, unit: string | null | undefined, names = screenUnits): string {
  return `${plainQuantity(milli)} ${unitSymbol(unit, names)}`;
}

/** A quotient of two positive numbers, rounded half up. */
export function roundedQuotient(dividend: bigint, divisor: bigint): number {
  return Number((2n * dividend + divisor) / (2n * divisor));
}

/** What an amount costs at a price for `basis` units. */
export function priceOfAmount(priceMinor: number, milli: number, basis = 1): number {
  return roundedQuotient(BigInt(priceMinor) * BigInt(milli), BigInt(MILLI * Math.max(1, basis)));
}
