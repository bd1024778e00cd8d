import { expect, test } from "vitest";
import { catalogPollInterval } from "./catalog-sync";
import { backofficeHealthReport, compareApiVersion, type HealthFacts } from "./health";

const NOW = 10 * 3_600_000;
const close = (businessDate: string, status: string, attempts: number) => ({
  businessDate,
  status,
  attempts,
});
const report = (facts: Partial<HealthFacts>) =>
  backofficeHealthReport({ failStreak: 0, closes: [], api: "ok", ...facts }, NOW);

test.each<[Partial<HealthFacts>, string[], string]>([
  [{ closes: [close("2024-03-01", "pending", 0)], refusedAt: 5, lastSuccessAt: 5 }, [], "ok"],
  [{ failStreak: 2, lastFailureAt: NOW, lastSuccessAt: NOW - 60_000 }, [], "ok"],
  [
    { failStreak: 2, lastFailureAt: NOW, lastSuccessAt: 1, api: "stale" },
    ["unreachable", "api_stale"],
    "warn",
  ],
  [
    { failStreak: 2, lastFailureAt: NOW, refusedAt: NOW, connectionMismatch: "c" },
    ["credential_refused", "connection_mismatch"],
    "error",
  ],
])("%o", (facts, keys, severity) => {
  expect(report(facts).issues.map(({ key }) => key)).toEqual(keys);
  expect(report(facts).severity).toBe(severity);
});

test("refused closes are one issue that names the oldest", () => {
  const { issues } = report({
    closes: [close("2024-03-01", "rejected", 1), close("2024-02-27", "rejected", 1)],
  });
  expect(issues).toEqual([
    { key: "close_rejected", severity: "error", values: { count: 2, date: "2024-02-27" } },
  ]);
});

test("versions are compared by their major and minor numbers", () => {
  const verdicts = ["1.1.9", "1.0", "1.10", "2.0", "v1", undefined].map((served) =>
    compareApiVersion(served, "1.1.0"),
  );
  expect(verdicts).toEqual(["ok", "stale", "ahead", "unsupported", "unknown", "unknown"]);
});

test("the poll interval stays between a minute and a day", () => {
  expect(["0", "14.6", "5000", "abc", undefined].map(catalogPollInterval.parse)).toEqual([
    1, 15, 1440, 1440, 1440,
  ]);
});
