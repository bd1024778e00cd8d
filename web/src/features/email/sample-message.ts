// The sample order that the test message and the wording's preview are written of: a receipt of it for the test
// message, and each kind of document for the preview.

import { type CompositionInput, venueNameOf } from "@/domain/email/message";
import type { EmailKind } from "@/native/bindings.gen";

/** The order number that the test message's wording names: a sample, like its PDF. */
const SAMPLE_ORDER_NUMBER = "1";

/** What the sample order comes to: nothing was sold on it. */
export const SAMPLE_TOTAL_MINOR = 0;

/**
 * A message in the venue's wording of a sample order on the given day, which comes to `total`: a receipt for the
 * test message, and each kind for the wording's preview.
 */
export function testMessageInput(
  base: Pick<CompositionInput, "recipient" | "language" | "sender" | "templates" | "date" | "pdf"> & {
    total: string;
  },
  kind: EmailKind = "receipt",
): CompositionInput {
  const { total, ...rest } = base;
  return {
    ...rest,
    kind,
    venueName: venueNameOf([], base.sender),
    page: { title: "", totalRows: [{ label: "", value: total }] },
    filename: "tessaron-test.pdf",
    orderNumber: SAMPLE_ORDER_NUMBER,
  };
}
