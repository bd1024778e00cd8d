import { expect, it } from "vitest";
import { runsTableService } from "./floor";
import { useSettingsStore } from "./settings";

const A_TABLE = JSON.stringify([{ id: "1", zone: "hall", name: "1" }]);

it.each<[string, Record<string, string>, boolean]>([
  ["an unset choice with the plan switched on", { "floor.enabled": "true" }, true],
  ["an unset choice with the plan switched off", { "floor.enabled": "false", tables: A_TABLE }, false],
  ["an unset choice, an unset plan and tables", { tables: A_TABLE }, true],
  ["an unset choice, an unset plan and no tables", {}, false],
  ["a choice of none with the plan on", { "floor.enabled": "true", "floor.tableService": "false" }, false],
  ["a choice of it with the plan off", { "floor.enabled": "false", "floor.tableService": "true" }, true],
])("table service with %s is %s", (_, texts, served) => {
  useSettingsStore.setState(new Map(Object.entries(texts)), true);
  expect(runsTableService()).toBe(served);
});
