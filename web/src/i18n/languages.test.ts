import { describe, expect, it } from "vitest";
import { directionOf, interfaceLanguageOf, resolveLanguage } from ".";

describe("the language that serves a tag", () => {
  it.each([
    ["de-AT", "de"],
    ["pt-BR", "pt"],
    [" FR_ca ", "fr"],
    ["nb_NO", "no"],
    ["nn", "no"],
    ["iw-IL", "he"],
    ["in", "id"],
    ["ja-JP", undefined],
    ["", undefined],
    [null, undefined],
  ])("for %j is %s", (tag, expected) => {
    expect(interfaceLanguageOf(tag)).toBe(expected);
  });

  it("is English when neither the device, the venue nor the system names one of ours", () => {
    expect(resolveLanguage("ja", "zz", ["ja-JP", "ko"])).toBe("en");
  });

  it("runs right to left for Arabic and Hebrew, whether or not the screens have the language", () => {
    expect(["ar-AE", "he", "iw-IL", "fa-IR", "fr-FR"].map(directionOf)).toEqual([
      "rtl",
      "rtl",
      "rtl",
      "ltr",
      "ltr",
    ]);
  });
});
