/** What a typed number of minutes is stored as: itself when it is a whole number above 0, else the default. */
export function wholeMinutesOr(typed: number | null, fallback: number): number {
  return typed !== null && Number.isSafeInteger(typed) && typed > 0 ? typed : fallback;
}
