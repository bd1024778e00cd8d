/** What a command that can fail resolves with: its value, or the reason it has none. */
export type Outcome<T, E> = { status: "ok"; data: T } | { status: "error"; error: E };

/** Turns a command's own failure into a value. An `Error` means the call itself broke, and is thrown on. */
export async function wrap<T, E>(call: Promise<T>): Promise<Outcome<T, E>> {
  try {
    return { status: "ok", data: await call };
  } catch (error) {
    if (error instanceof Error) throw error;
    return { status: "error", error: error as E };
  }
}
