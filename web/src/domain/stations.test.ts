import { beforeEach, describe, expect, it } from "vitest";
import { useSettingsStore } from "./settings";
import {
  type AgeThresholds,
  ageThresholds,
  bumpGraceSeconds,
  type DecisionPoint,
  decisionPoint,
  isDecisionPoint,
  type Station,
  stationName,
  stationScreensExist,
} from "./stations";

const settle = (texts: Record<string, string>) =>
  useSettingsStore.setState(new Map(Object.entries(texts)), true);

beforeEach(() => settle({}));

it.each<[string, Station[], string, string]>([
  [
    "the venue's own name for it",
    [{ id: "kitchen", name: " Cocina ", output: "screen" }],
    "kitchen",
    "Cocina",
  ],
  ["the default station of a venue that lists none", [], "kitchen", "Kitchen"],
  ["the default station listed without a name", [{ id: "kitchen", output: "screen" }], "kitchen", "Kitchen"],
  [
    "another station without a name, by its id",
    [{ id: "grill", name: "", output: "screen" }],
    "grill",
    "grill",
  ],
])("a station is named by %s", (_, all, stationId, shown) => {
  expect(stationName(all, stationId)).toBe(shown);
});

it.each<[string, Record<string, string>, boolean]>([
  ["nothing is configured", {}, true],
  ["no station is listed", { stations: "[]" }, true],
  ["the list does not parse", { stations: "[{" }, true],
  ["a station has no output and no printer", { stations: '[{"id":"kitchen"}]' }, true],
  [
    "a station with a printer and no output prints and shows",
    { stations: '[{"id":"k","printerId":"p1"}]' },
    true,
  ],
  [
    "one of two stations shows",
    { stations: '[{"id":"k","output":"printer"},{"id":"bar","output":"both","printerId":"p"}]' },
    true,
  ],
  [
    "every station prints only",
    { stations: '[{"id":"k","output":"printer"},{"id":"b","output":"printer"}]' },
    false,
  ],
  ["stations are off", { "stations.enabled": "false", stations: '[{"id":"kitchen"}]' }, false],
  ["stations are off under the older key", { "kds.enabled": "false" }, false],
  ["the newer key wins over the older", { "stations.enabled": "true", "kds.enabled": "false" }, true],
])("when %s, station screens exist: %s", (_, texts, expected) => {
  settle(texts);
  expect(stationScreensExist()).toBe(expected);
});

describe("the station settings with an older twin", () => {
  it.each<[string, Record<string, string>, AgeThresholds]>([
    ["nothing is stored", {}, { amberMin: 8, redMin: 15 }],
    [
      "only the older key is stored",
      { "kds.ageThresholds": '{"amberMin":5,"redMin":10}' },
      { amberMin: 5, redMin: 10 },
    ],
    [
      "both are stored",
      {
        "stations.ageThresholds": '{"amberMin":6,"redMin":9}',
        "kds.ageThresholds": '{"amberMin":5,"redMin":10}',
      },
      { amberMin: 6, redMin: 9 },
    ],
    [
      "a value is not positive or not a number",
      { "stations.ageThresholds": '{"amberMin":0,"redMin":"x"}' },
      { amberMin: 8, redMin: 15 },
    ],
    ["the text does not parse", { "stations.ageThresholds": "{" }, { amberMin: 8, redMin: 15 }],
  ])("when %s, the thresholds are read as stored or defaulted", (_, texts, expected) => {
    settle(texts);
    expect(ageThresholds()).toEqual(expected);
  });

  it.each<[Record<string, string>, number | undefined]>([
    [{}, undefined],
    [{ "kds.bumpGraceSeconds": "30" }, 30],
    [{ "stations.bumpGraceSeconds": "0" }, undefined],
    [{ "stations.bumpGraceSeconds": "121" }, undefined],
    [{ "stations.bumpGraceSeconds": "12s" }, undefined],
  ])("the undo window of %j is %s", (texts, expected) => {
    settle(texts);
    expect(bumpGraceSeconds()).toBe(expected);
  });
});

describe("who decides online orders", () => {
  it.each<[Record<string, string>, DecisionPoint]>([
    [{}, "front"],
    [{ "stations.acceptIntake": "true" }, "expo"],
    [{ "kds.acceptIntake": "true" }, "expo"],
    [{ "stations.acceptIntake": "false", "kds.acceptIntake": "true" }, "front"],
    [{ "stations.intakeDecisionPoint": "station:bar", "stations.acceptIntake": "false" }, "station:bar"],
    [{ "stations.intakeDecisionPoint": "somewhere", "stations.acceptIntake": "true" }, "front"],
  ])("%j decides at %s", (texts, expected) => {
    settle(texts);
    expect(decisionPoint()).toBe(expected);
  });

  it.each<[DecisionPoint, string | undefined, boolean]>([
    ["front", undefined, false],
    ["expo", undefined, true],
    ["expo", "bar", false],
    ["station:bar", "bar", true],
    ["station:bar", undefined, false],
    ["station:bar", "kitchen", false],
  ])("a point of %s is the screen of %s: %s", (point, station, expected) => {
    expect(isDecisionPoint(point, station)).toBe(expected);
  });
});
