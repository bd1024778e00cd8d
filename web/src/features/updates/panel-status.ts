// What the About card says of the update, phase by phase.

import type { CheckFailure } from "@/domain/update/check-failure";
import type { UpdatePhase } from "@/domain/update/state";

export interface StatusLine {
  key: string;
  values?: Record<string, string | number>;
  isWarning?: boolean;
  /** The updater's own words on what went wrong, for a line beneath. */
  detail?: string;
}

/** The host of an endpoint, or the endpoint itself where it is no address. */
function hostOf(endpoint: string): string {
  try {
    return new URL(endpoint).host || endpoint;
  } catch {
    return endpoint;
  }
}

/** Whether the server was reached, and what came of it where it was. */
function failureLine(failure: CheckFailure, endpoint: string): StatusLine {
  switch (failure.kind) {
    case "unreachable":
      return endpoint
        ? { key: "unreachable", values: { host: hostOf(endpoint) }, isWarning: true }
        : { key: "unreachable_builtin", isWarning: true };
    case "unconfigured":
      // Nothing went wrong: there is no server to ask until one is set in the update settings.
      return { key: "unconfigured" };
    case "refused":
      return { key: "refused", values: { status: failure.status }, isWarning: true };
    case "unusable":
      return { key: "unusable", detail: failure.cause, isWarning: true };
    case "unverified":
      return { key: "unverified", isWarning: true };
  }
}

export function statusLine(state: UpdatePhase, time: (at: number) => string): StatusLine {
  switch (state.phase) {
    case "idle":
      return { key: "not_checked" };
    case "checking":
      return { key: "checking" };
    case "current":
      return { key: "current", values: { time: time(state.at) } };
    case "available":
      return { key: "available", values: { version: state.version } };
    case "check_failed":
      return failureLine(state.failure, state.endpoint);
    case "downloading":
      return state.total
        ? {
            key: "downloading_pct",
            values: { pct: Math.min(100, Math.round((state.downloaded / state.total) * 100)) },
          }
        : { key: "downloading" };
    case "installing":
      return { key: "installing" };
    case "installed":
      return { key: "installed", values: { version: state.version } };
    case "failed":
      return { key: "failed", detail: state.message, isWarning: true };
  }
}
