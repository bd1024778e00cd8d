import { beforeEach, describe, expect, it } from "vitest";
import { useSettingsStore } from "@/domain/settings";
import type { RoutingRule } from "@/domain/stations";
import { assignItems, formChanges, type StationsForm, stationProblems, storedForm } from "./form";

const settle = (texts: Record<string, string>) =>
  useSettingsStore.setState(new Map(Object.entries(texts)), true);

beforeEach(() => settle({}));

const FORM: StationsForm = {
  enabled: true,
  stations: [
    { id: "kitchen", output: "screen" },
    { id: "bar", output: "both", printerId: "p1" },
  ],
  routing: [{ match: { sectionId: "drinks" }, stationId: "bar" }],
  amberMin: "8",
  redMin: "15",
  bumpGraceSeconds: "10",
  decision: "front",
};

const problemsOf = (changes: Partial<StationsForm>) =>
  stationProblems({ ...FORM, ...changes }).map(({ text, key }) => text ?? key);

describe("what keeps the Stations page from saving", () => {
  it.each<[string, Partial<StationsForm>, string[]]>([
    ["nothing", {}, []],
    [
      "a station without an id",
      { stations: [{ id: "  ", output: "screen" }, FORM.stations[1]] as StationsForm["stations"] },
      ["every station needs an id"],
    ],
    [
      "two stations of one id",
      { stations: [FORM.stations[0], { id: " kitchen", output: "printer" }] as StationsForm["stations"] },
      ["station ids must be unique", "a routing rule points at a station that does not exist"],
    ],
    [
      "a rule without a value",
      { routing: [{ match: { brand: "" }, stationId: "bar" }] },
      ["every routing rule needs a match and a station"],
    ],
    ["amber 15 and red 15", { amberMin: "15", redMin: "15" }, ["problem_red_after_amber"]],
    ["a threshold that is not whole", { amberMin: "7.5" }, ["problem_thresholds"]],
    ["an undo of 0 seconds", { bumpGraceSeconds: "0" }, ["problem_grace"]],
    ["an undo of 121 seconds", { bumpGraceSeconds: "121" }, ["problem_grace"]],
    ["the decision at an unknown station", { decision: "station:pass" }, ["decision_missing"]],
    [
      "the decision at a station that only prints",
      {
        decision: "station:bar",
        stations: [FORM.stations[0], { id: "bar", output: "printer" }] as StationsForm["stations"],
      },
      ["decision_missing"],
    ],
    ["anything, while the module is off", { enabled: false, amberMin: "x", decision: "station:pass" }, []],
  ])("%s", (_, changes, expected) => {
    expect(problemsOf(changes)).toEqual(expected);
  });
});

describe("saving the Stations page", () => {
  it("writes the seven settings in their order, ids trimmed and the intake flag following the decision", () => {
    const form = { ...FORM, stations: [{ id: " kitchen ", output: "screen" as const }], routing: [] };
    expect(formChanges({ ...form, decision: "expo" })).toEqual([
      ["stations", '[{"id":"kitchen","output":"screen"}]'],
      ["routing", "[]"],
      ["stations.enabled", "true"],
      ["stations.ageThresholds", '{"amberMin":8,"redMin":15}'],
      ["stations.bumpGraceSeconds", "10"],
      ["stations.acceptIntake", "true"],
      ["stations.intakeDecisionPoint", "expo"],
    ]);
    expect(formChanges(form).slice(5)).toEqual([
      ["stations.acceptIntake", "false"],
      ["stations.intakeDecisionPoint", "front"],
    ]);
  });

  it("starts from the older keys where the newer have no value", () => {
    settle({
      "kds.ageThresholds": '{"amberMin":5,"redMin":10}',
      "kds.bumpGraceSeconds": "30",
      "kds.enabled": "false",
    });
    expect(storedForm()).toMatchObject({
      enabled: false,
      amberMin: "5",
      redMin: "10",
      bumpGraceSeconds: "30",
    });
    settle({});
    expect(storedForm()).toMatchObject({
      enabled: true,
      amberMin: "8",
      redMin: "15",
      bumpGraceSeconds: "10",
    });
  });
});

describe("assigning items to a station", () => {
  const rules: RoutingRule[] = [
    { match: { catalogItemId: "latte" }, stationId: "kitchen" },
    { match: { sectionId: "coffee" }, stationId: "bar" },
    { match: { catalogItemId: "toast" }, stationId: "bar" },
  ];

  it("replaces the items' own rules and keeps the others", () => {
    expect(assignItems(rules, ["latte", "mocha"], "bar")).toEqual([
      rules[1],
      rules[2],
      { match: { catalogItemId: "latte" }, stationId: "bar" },
      { match: { catalogItemId: "mocha" }, stationId: "bar" },
    ]);
  });

  it("leaves an item to the wider rules when it inherits", () => {
    expect(assignItems(rules, ["latte", "toast"], undefined)).toEqual([rules[1]]);
  });
});
