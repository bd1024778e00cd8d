import { describe, expect, it, vi } from "vitest";
import {
  applyLanguage,
  currentLanguage,
  directionOf,
  KNOWN_LANGUAGES,
  LANGUAGES,
  resolveLanguage,
  setVenueLanguage,
  withTexts,
} from ".";

// A build whose only texts are English's, whatever folders this tree holds.
vi.mock("./text-folders", () => ({ TEXT_FOLDERS: new Set(["en"]) }));

describe("the languages on offer", () => {
  it("are those whose folder of texts is here, English always among them", () => {
    expect(withTexts(KNOWN_LANGUAGES, new Set(["pt", "ar"])).map(({ code }) => code)).toEqual([
      "en",
      "pt",
      "ar",
    ]);
    expect(LANGUAGES.map(({ code }) => code)).toEqual(["en"]);
  });

  it("leave a device or venue that chose one without texts in English, running left to right", async () => {
    expect(resolveLanguage("fr", "ar", ["ar-AE"])).toBe("en");
    setVenueLanguage("ar");
    await applyLanguage("venue");
    expect(currentLanguage()).toBe("en");
    expect(document.documentElement.dir).not.toBe("rtl");
  });

  it("still turn a menu text in Arabic or Hebrew round", () => {
    expect(["ar-AE", "he", "iw-IL", "fr-FR"].map(directionOf)).toEqual(["rtl", "rtl", "rtl", "ltr"]);
  });
});
