// The engine's tests read the same table.

import { describe, expect, it } from "vitest";
import cases from "../../../tests/fixtures/setting-cases.json";
import { readDocument, readSetting, type SettingDeclaration } from "./settings";
import { venueSettings } from "./settings.gen";

const declarationOf = (key: string): SettingDeclaration => {
  const setting = Object.values(venueSettings).find((each) => each.key === key);
  if (!setting) throw new Error(`${key} is not declared`);
  return setting;
};

it.each(cases.values)("$key stored as $text reads $reads", ({ key, text, reads }) => {
  expect(readSetting(declarationOf(key), text ?? undefined)).toEqual(reads ?? undefined);
});

it.each(cases.documents)("$key stored as $text reads whole: $readable", ({ key, text, readable }) => {
  const setting = declarationOf(key);
  if (setting.form !== "document") throw new Error(`${key} is no document`);
  expect("value" in readDocument(setting, text)).toBe(readable);
});

describe("a document that reads", () => {
  it("keeps what its type does not name, and takes a record given as an array as its object", () => {
    const methods = readSetting(venueSettings.paymentMethods, '[{"id":"card","logo":"card.png"}]');
    expect(methods).toEqual([{ id: "card", logo: "card.png" }]);
    expect(readSetting(venueSettings.taxRates, '[["drink", "Drink", 2000]]')).toEqual([
      { id: "drink", name: "Drink", bp: 2000 },
    ]);
  });

  it("leaves out of a list of records what is no record at all, where its declaration says", () => {
    expect(readSetting(venueSettings.paymentMethods, '[7, {"id":"cash"}, null, "card", ["bank"]]')).toEqual([
      { id: "cash" },
      { id: "bank" },
    ]);
    const bindings = readSetting(
      venueSettings.pricingBindings,
      '{"rules": ["happy", {"priceListId": "happy"}]}',
    );
    expect(bindings.rules).toEqual([{ priceListId: "happy" }]);
    expect(readSetting(venueSettings.catalogLanguages, '["en-US", 3]')).toEqual([]);
  });

  it("reads as its fallback when it does not, and says why", () => {
    const problems: string[] = [];
    const read = readSetting(venueSettings.paymentMethods, '[{"label":"Card"}]', (problem) => {
      problems.push(problem);
    });
    expect(read).toEqual([]);
    expect(problems).toEqual(["missing field `id`"]);
  });
});
