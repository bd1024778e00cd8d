// What is left to pay on one check of an order.

import type { CheckView } from "@/native/bindings.gen";

export function unpaidOf(check: CheckView): number {
  return Math.max(0, check.amountMinor - check.paidMinor);
}
