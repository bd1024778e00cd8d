import { describe, expect, it } from "vitest";
import { useSettingsStore } from "@/domain/settings";
import { checkIdNumber } from "./id-check";
import { quickAdds } from "./quick-add";

function venueIn(country: string, settings: Record<string, string> = {}) {
  useSettingsStore.setState(new Map(Object.entries({ "venue.country": country, ...settings })), true);
}

describe("a search that finds nobody", () => {
  it.each([
    ["GE", "nino@example.org", ["email"]],
    ["GE", "Nino Beridze", ["name"]],
    ["GE", "+995 555 123 456", ["phone"]],
    ["GE", "01001012345", ["individual_id", "company_id", "phone"]],
    ["GE", "204-567-890", ["company_id", "phone"]],
    ["GE", "DE136695976", ["vat"]],
    ["GE", "EL094259216", ["vat"]],
    ["GE", "DE136695977", []],
    ["FJ", "AB-1234", ["individual_id", "company_id"]],
    ["FJ", "Flat 4 on Main", []],
  ])("in %s offers %s as %j", (country, text, offered) => {
    venueIn(country);
    expect(quickAdds(text).map(({ as }) => as)).toEqual(offered);
  });
});

describe("the check of an ID number", () => {
  const own = { "customers.idShape": JSON.stringify({ individual: { by: "custom", pattern: "M\\d{3}|X" } }) };
  const required = { "customers.idCheck": "require" };

  it.each([
    [{}, "PT", "123456789", undefined],
    [{}, "PT", "123456780", "id_warn"],
    [{}, "PT", " ", undefined],
    [{ "customers.idCheck": "off" }, "PT", "nonsense", undefined],
    [required, "PT", " ", "id_required"],
    [required, "AM", "123456789", "id_required_shape"],
    [required, "FJ", "anything", undefined],
    [own, "PT", "M 123", undefined],
    [own, "PT", "M1234", "id_warn"],
    [own, "GE", "01001012345", undefined],
  ])("with %j, for somebody from %s with %j, finds %s", (settings, country, idNumber, problem) => {
    venueIn("PT", settings);
    const verdict = checkIdNumber({ kind: "individual", displayName: "Ana", country, idNumber });
    expect([verdict.problem, verdict.blocks]).toEqual([problem, problem?.startsWith("id_required") ?? false]);
  });
});
