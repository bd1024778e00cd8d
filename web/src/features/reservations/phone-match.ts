// Finding the customer that a booking's phone number belongs to.

import type { CustomerView } from "@/native/bindings.gen";

/** Fewer digits than this are not yet a number to look up. */
const MATCHED_DIGITS = 7;

export const digitsOf = (text: string | null | undefined) => (text ?? "").replace(/\D/g, "");

/** What to search the registry for: the number's end, which every way of writing it shares. */
export function phoneSearchText(typed: string): string | undefined {
  const digits = digitsOf(typed);
  return digits.length >= MATCHED_DIGITS ? digits.slice(-MATCHED_DIGITS) : undefined;
}

/**
 * The one customer whose number ends with the typed one, or whose number the typed one ends with (as with
 * or without the country's code). Nobody when none or several do.
 */
export function phoneOwner(typed: string, customers: readonly CustomerView[]): CustomerView | undefined {
  const digits = digitsOf(typed);
  if (digits.length < MATCHED_DIGITS) return undefined;
  const owners = customers.filter(({ fields }) => {
    const theirs = digitsOf(fields.phone);
    return theirs !== "" && (theirs.endsWith(digits) || digits.endsWith(theirs));
  });
  return owners.length === 1 ? owners[0] : undefined;
}
