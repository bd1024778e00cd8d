import type { Answer, CommandFailure, Rejection } from "./bindings.gen";

/** A named command's own failure, as something to throw. */
export class CommandError extends Error {
  /** Why the venue's rules refused; absent when the failure was internal. */
  readonly rejection: Rejection | undefined;

  constructor(failure: CommandFailure) {
    super(failure.kind === "rejected" ? failure.rejection.message : failure.message);
    this.name = "CommandError";
    this.rejection = failure.kind === "rejected" ? failure.rejection : undefined;
  }
}

/**
 * A failed answer's error, to throw or to tell. The bridge itself refuses (an unknown name, a bad argument) with a
 * bare text.
 */
export function answerError(error: CommandFailure | string): Error {
  return typeof error === "string" ? new Error(error) : new CommandError(error);
}

/** The data of a command's answer. A failure is thrown as a `CommandError`. */
export async function unwrap<T>(pending: Promise<Answer<T>>): Promise<T> {
  const answer = await pending;
  if (answer.status === "ok") return answer.data;
  throw answerError(answer.error);
}

/** A command's answer, where a call that threw instead of answering is a failed answer whose error is what it threw. */
export function settled<T>(pending: Promise<Answer<T>>): Promise<Answer<T>> {
  return pending.catch((error: unknown) => ({ status: "error" as const, error: String(error) }));
}
