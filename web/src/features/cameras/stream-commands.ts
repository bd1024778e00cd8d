// What the live view makes of a stream command's failure.

import type { CommandFailure } from "@/native/bindings.gen";

/** The failure's internal message; none for a refusal. */
export function internalMessage(failure: CommandFailure | string): string | undefined {
  if (typeof failure === "string") return failure || undefined;
  return failure.kind === "internal" ? failure.message || undefined : undefined;
}
