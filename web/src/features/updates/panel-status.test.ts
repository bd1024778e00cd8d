import { expect, test } from "vitest";
import type { CheckFailure } from "@/domain/update/check-failure";
import type { UpdatePhase } from "@/domain/update/state";
import { statusLine } from "./panel-status";

const failedWith = (failure: CheckFailure): UpdatePhase => ({
  phase: "check_failed",
  endpoint: "",
  message: "",
  failure,
  at: 0,
});

const unreachable = (endpoint: string): UpdatePhase => ({
  phase: "check_failed",
  endpoint,
  message: "",
  failure: { kind: "unreachable" },
  at: 0,
});

test.each<[UpdatePhase, string, Record<string, string | number>?]>([
  [{ phase: "current", at: 0 }, "current", { time: "12:00" }],
  [{ phase: "downloading", downloaded: 0 }, "downloading"],
  [{ phase: "downloading", downloaded: 1, total: 3 }, "downloading_pct", { pct: 33 }],
  [{ phase: "downloading", downloaded: 5, total: 3 }, "downloading_pct", { pct: 100 }],
  [unreachable(""), "unreachable_builtin"],
  // A build with no server to ask was not out of reach of one.
  [failedWith({ kind: "unconfigured" }), "unconfigured"],
  [unreachable("https://feed.example:8443/latest.json"), "unreachable", { host: "feed.example:8443" }],
  [unreachable("feed.example"), "unreachable", { host: "feed.example" }],
  [
    {
      phase: "check_failed",
      endpoint: "https://feed.example/latest.json",
      message: "",
      failure: { kind: "refused", status: 500 },
      at: 0,
    },
    "refused",
    { status: 500 },
  ],
])("%j says %s", (state, key, values) => {
  expect(statusLine(state, () => "12:00")).toMatchObject(values ? { key, values } : { key });
});

test.each<[UpdatePhase, string, string?]>([
  [failedWith({ kind: "unverified" }), "unverified"],
  [
    failedWith({ kind: "unusable", cause: "the manifest does not read: x" }),
    "unusable",
    "the manifest does not read: x",
  ],
  [
    { phase: "failed", message: "the download ended after 1 of the manifest's 2 bytes", at: 0 },
    "failed",
    "the download ended after 1 of the manifest's 2 bytes",
  ],
])("%j says %s, with the updater's words beneath where they help", (state, key, detail) => {
  expect(statusLine(state, () => "12:00")).toEqual({ key, isWarning: true, ...(detail && { detail }) });
});
