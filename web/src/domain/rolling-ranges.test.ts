import { expect, test } from "vitest";
import { rollingDates } from "./rolling-ranges";

test.each([
  ["today", "2026-01-01", "2026-01-01", "2026-01-01"],
  ["yesterday", "2026-01-01", "2025-12-31", "2025-12-31"],
  ["last7", "2026-03-02", "2026-02-24", "2026-03-02"],
  ["last30", "2024-03-01", "2024-02-01", "2024-03-01"],
  ["month", "2026-01-01", "2026-01-01", "2026-01-01"],
] as const)("%s on %s runs from %s to %s", (range, today, from, to) => {
  expect(rollingDates(range, today)).toEqual({ from, to });
});
