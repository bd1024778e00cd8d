// How the order bridge's refusals reach the till, and how they are told apart.

import { failureText } from "@/domain/failures";
import { t, typed } from "@/i18n";
import { type ERROR_CODES, errorBody } from "./bridge-order";
import { attempt } from "./shapes";

/** A code the bridge sends, or `unknown` when the till had to make one up. */
export type DeliveryErrorCode = (typeof ERROR_CODES)[number] | "unknown";

/** A refusal or failure answered by the bridge. */
export class DeliveryApiError extends Error {
  override name = "DeliveryApiError";

  constructor(
    /** The HTTP status; 0 when no answer came. */
    readonly status: number,
    readonly code: DeliveryErrorCode,
    message: string,
  ) {
    super(message);
  }
}

/** A request that got no answer in its time. */
export class BridgeTimeoutError extends DeliveryApiError {
  override name = "BridgeTimeoutError";

  constructor(readonly limitMs: number) {
    super(0, "unknown", `no answer from the ordering service within ${Math.round(limitMs / 1000)} seconds`);
  }
}

/** An answer that came but is not what the operation answers. */
export class BridgeAnswerError extends Error {
  override name = "BridgeAnswerError";
}

/** The error that a failure status and its body make. */
export function errorFromAnswer(status: number, body: string): DeliveryApiError {
  let parsed: unknown;
  try {
    parsed = JSON.parse(body);
  } catch {
    parsed = undefined;
  }
  const read = attempt(errorBody, parsed);
  if ("value" in read) return new DeliveryApiError(status, read.value.code, read.value.error);
  const error = (parsed as { error?: unknown } | undefined)?.error;
  if (typeof error === "string" && error !== "") return new DeliveryApiError(status, "unknown", error);
  return new DeliveryApiError(status, "unknown", `HTTP ${status}`);
}

/** The session or the device does not reach this bridge venue. */
export function isOutOfScope(error: unknown): boolean {
  if (!(error instanceof DeliveryApiError)) return false;
  return (
    (error.status === 403 && error.code === "venue_out_of_scope") ||
    (error.status === 401 && error.message === "session is scoped to another venue")
  );
}

/** The bridge no longer takes this device's credential. */
export function isCredentialRejected(error: unknown): boolean {
  return error instanceof DeliveryApiError && error.status === 401 && !isOutOfScope(error);
}

const say = (key: string, values?: Record<string, unknown>) => t(`tessaron.delivery_listings.${key}`, values);

/**
 * Why a call of the bridge failed, in the screen's language: what the bridge said in its own words, in a frame that
 * says whose they are, and what this side found of its answer, or of none, in the screen's words.
 */
export function bridgeFailureText(error: unknown): string {
  if (error instanceof BridgeTimeoutError)
    return say("bridge_no_answer", { seconds: Math.round(error.limitMs / 1000) });
  if (error instanceof DeliveryApiError) {
    // `errorFromAnswer` names the status alone where the answer carried no words of the bridge's.
    if (error.message === `HTTP ${error.status}`) return say("bridge_http", { status: error.status });
    return say("bridge_said", { words: typed(error.message) });
  }
  if (error instanceof BridgeAnswerError) return say("bridge_unreadable");
  return failureText(error);
}
