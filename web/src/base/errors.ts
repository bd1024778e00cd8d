/** The message of anything that was thrown: an error's own, or else the thing itself as text. */
export function messageOf(thrown: unknown): string {
  return thrown instanceof Error ? thrown.message : String(thrown);
}

/** What to tell a person about anything that was thrown: its message, or the fallback where it has none. */
export function errorMessage(error: unknown, fallback = ""): string {
  if (error instanceof Error) return error.message || fallback;
  return (typeof error === "string" && error) || fallback;
}
