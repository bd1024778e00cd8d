// What the About card says of the update, phase by phase.

import type { UpdatePhase } from "@/domain/update/state";

export interface StatusLine {
  key: string;
  values?: Record<string, string | number>;
  isWarning?: boolean;
}

/** The host of an endpoint, or the endpoint itself where it is no address. */
function hostOf(endpoint: string): string {
  try {
    return new URL(endpoint).host || endpoint;
  } catch {
    return endpoint;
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
    case "unreachable":
      return state.endpoint
        ? { key: "unreachable", values: { host: hostOf(state.endpoint) }, isWarning: true }
        : { key: "unreachable_builtin", isWarning: true };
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
      return { key: "failed", isWarning: true };
  }
}
