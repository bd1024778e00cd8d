// Why a check of the update feed found nothing, told apart from the updater's sentence: whether the server could be
// reached at all, and if it was, whether it refused, sent nothing usable or offered an update that is not ours.

import { isFailureSentence, t } from "@/i18n";
import type { CommandFailure } from "@/native/bindings.gen";

export type CheckFailure =
  /** No answer: the connection, its certificate or its time failed. */
  | { kind: "unreachable" }
  /** This build names no server to ask, and none is set in the settings: nothing was asked. */
  | { kind: "unconfigured" }
  /** The server answered with an HTTP error. */
  | { kind: "refused"; status: number }
  /** The server answered, but with nothing that this device can take: `cause` is the updater's words. */
  | { kind: "unusable"; cause: string }
  /** An update is on offer whose signature does not verify against the built-in key: it is never installed. */
  | { kind: "unverified" };

const CHECK_FAILED = /^update check failed: ([\s\S]+)$/;
const NO_SERVER = "updater: this build has no update server to ask";
const ANSWERED = /^the feed answered (\d+)$/;
// The signature's checks, and those of what it signs, all say so.
const UNVERIFIED = /\bsignature\b|\bsigned\b|\btrusted comment\b/;

export function checkFailureOf(message: string): CheckFailure {
  if (message === NO_SERVER) return { kind: "unconfigured" };
  const cause = message.match(CHECK_FAILED)?.[1];
  if (cause === undefined) return { kind: "unreachable" };
  const answered = cause.match(ANSWERED);
  if (answered) return { kind: "refused", status: Number(answered[1]) };
  if (UNVERIFIED.test(cause)) return { kind: "unverified" };
  // The updater's own sentences are about what came; any other is the transport's, which got no answer.
  return isFailureSentence(cause) ? { kind: "unusable", cause } : { kind: "unreachable" };
}

/** The updater's sentence that a failed command carries. */
export function failureMessage(failure: CommandFailure | string): string {
  if (typeof failure === "string") return failure;
  return failure.kind === "rejected" ? failure.rejection.message : failure.message;
}

/**
 * What a screen without the About card's room says of a server that answered, or of a build that has none to
 * ask: none for one out of reach.
 */
export function answeredText(failure: CheckFailure): string | undefined {
  if (failure.kind === "unreachable") return undefined;
  return t(`update.${failure.kind}`, failure.kind === "refused" ? { status: failure.status } : {});
}
