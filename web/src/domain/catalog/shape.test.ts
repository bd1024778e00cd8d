import { expect, it } from "vitest";
import { useSettingsStore } from "../settings";
import { CATALOG_FIELDS, readShape } from "./shape";

const stored = (texts: Record<string, string>) =>
  useSettingsStore.setState(new Map(Object.entries(texts)), true);

it.each([
  ["nothing stored", {}, { fields: CATALOG_FIELDS, noun: "item" }, { fields: CATALOG_FIELDS, noun: "item" }],
  [
    "one value for every brand, the noun as an older venue stored it",
    { "catalog.fields": '["spice", "colour", "tags"]', "catalog.itemNoun": "dish" },
    { fields: ["spice", "tags"], noun: "dish" },
    { fields: ["spice", "tags"], noun: "dish" },
  ],
  [
    "a value for each brand",
    { "catalog.fields": '{"house": ["barcodes"]}', "catalog.itemNoun": '{"house": "product"}' },
    { fields: ["barcodes"], noun: "product" },
    { fields: CATALOG_FIELDS, noun: "item" },
  ],
  [
    "documents that do not read",
    { "catalog.fields": '{"house": "spice"}', "catalog.itemNoun": '{"house": 3}' },
    { fields: CATALOG_FIELDS, noun: "item" },
    { fields: CATALOG_FIELDS, noun: "item" },
  ],
])("a brand's shape from %s", (_, texts, house, shop) => {
  stored(texts);
  expect([readShape("house"), readShape("shop")]).toEqual([house, shop]);
});
