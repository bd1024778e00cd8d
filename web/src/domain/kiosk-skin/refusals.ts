// What stops a skin from being installed, and what only warns.

/** A refusal: its reason names the text, the rest are its variables. */
export type SkinRefusal = { reason: string } & Record<string, string | number | null | undefined>;
export type SkinWarning = { warning: string } & Record<string, string | number | null | undefined>;

export function refusal(
  reason: string,
  facts: Record<string, string | number | null | undefined> = {},
): SkinRefusal {
  return { reason, ...facts };
}
