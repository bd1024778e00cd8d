import { expect, test } from "vitest";
import type { UpdatePhase } from "@/domain/update/state";
import { statusLine } from "./panel-status";

test.each<[UpdatePhase, string, Record<string, string | number>?]>([
  [{ phase: "current", at: 0 }, "current", { time: "12:00" }],
  [{ phase: "downloading", downloaded: 0 }, "downloading"],
  [{ phase: "downloading", downloaded: 1, total: 3 }, "downloading_pct", { pct: 33 }],
  [{ phase: "downloading", downloaded: 5, total: 3 }, "downloading_pct", { pct: 100 }],
  [{ phase: "unreachable", endpoint: "", message: "", at: 0 }, "unreachable_builtin"],
  [
    { phase: "unreachable", endpoint: "https://feed.example:8443/latest.json", message: "", at: 0 },
    "unreachable",
    { host: "feed.example:8443" },
  ],
  [
    { phase: "unreachable", endpoint: "feed.example", message: "", at: 0 },
    "unreachable",
    { host: "feed.example" },
  ],
])("%j says %s", (state, key, values) => {
  expect(statusLine(state, () => "12:00")).toMatchObject(values ? { key, values } : { key });
});
