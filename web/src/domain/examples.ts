// What a hint gives as an example, in the venue's own way of writing it.

import { plainQuantity } from "./measures";

/** A date for a hint to write in the venue's format: "31.01.2027". */
export const EXAMPLE_DATE = "2027-01-31";

/** A loose quantity with decimals, such as a hint gives: "2.5", or "2,5" where the venue writes a comma. */
export function exampleQuantity(milli = 2500): string {
  return plainQuantity(milli);
}
