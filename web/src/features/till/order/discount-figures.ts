// What a discount comes to before it is applied, and why it cannot be.

import { basisPointsOf } from "@/domain/pricing/rounding";
import type { DiscountKind } from "@/native/bindings.gen";

/** A whole order or line, in basis points. */
const WHOLE_BP = 10_000;

export type DiscountFigures =
  | { offMinor: number; afterMinor: number; problem?: undefined }
  /** The key of the text that says what is wrong; no figure can be shown. */
  | { problem: "at_most_percent" | "at_most_amount" | "nothing_left" };

/** `value` is basis points for a percentage and minor units for an amount, as the engine takes it. */
export function discountFigures(kind: DiscountKind, value: number, baseMinor: number): DiscountFigures {
  if (value > 0 && baseMinor <= 0) return { problem: "nothing_left" };
  if (kind === "percent" && value > WHOLE_BP) return { problem: "at_most_percent" };
  const offMinor = kind === "percent" ? basisPointsOf(baseMinor, value) : value;
  if (offMinor > baseMinor) return { problem: "at_most_amount" };
  return { offMinor, afterMinor: baseMinor - offMinor };
}
