import { expect, it, test } from "vitest";
import { runsTableService, tableLabelOf } from "./floor";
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

test.each<[string, { id: string; name: string } | undefined, string, string]>([
  ["named by the floor editor", { id: "t-4", name: "Table 4" }, "t-4", "Table 4"],
  ["named by the venue", { id: "bar", name: "Bar" }, "bar", "Bar"],
  ["named by its number", { id: "t-3", name: "7" }, "t-3", "Table 7"],
  ["whose name is its id", { id: "2", name: "2" }, "2", "Table 2"],
  ["without a name of its own", { id: "t-9", name: "t-9" }, "t-9", "Table t-9"],
  ["that is no longer on the floor", undefined, "5", "Table 5"],
])("a table %s reads as its label", (_, table, tableId, label) => {
  expect(tableLabelOf(table, tableId)).toBe(label);
});
