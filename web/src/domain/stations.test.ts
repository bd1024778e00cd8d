import { beforeEach, expect, it } from "vitest";
import { useSettingsStore } from "./settings";
import { stationScreensExist } from "./stations";

const settle = (texts: Record<string, string>) =>
  useSettingsStore.setState(new Map(Object.entries(texts)), true);

beforeEach(() => settle({}));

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
