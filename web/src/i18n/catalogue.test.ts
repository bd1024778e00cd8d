import { describe, expect, it, vi } from "vitest";
import { applyLanguage, fixedT, hasText, resolveLanguage, setVenueLanguage, t } from ".";

// How a language is chosen and turned round, for the day these have their texts.
vi.mock("./text-folders", () => ({ TEXT_FOLDERS: new Set(["en", "de", "fr", "it", "no", "ar", "he"]) }));

describe("the language of a device", () => {
  it.each([
    ["fr", "de", ["it-IT"], "fr"],
    ["venue", "de", ["it-IT"], "de"],
    ["venue", undefined, ["ja-JP", "nb-NO"], "no"],
    ["system", "de", ["it-IT"], "it"],
    ["xx", "de", [], "de"],
    ["system", "de", ["ja-JP"], "en"],
  ])("is %s at a venue speaking %s on a system speaking %j: %s", (preference, venue, system, expected) => {
    expect(resolveLanguage(preference, venue, system)).toBe(expected);
  });

  it("turns the page round, and falls back to English text by text", async () => {
    setVenueLanguage("ar");
    await applyLanguage("venue");
    expect(document.documentElement.dir).toBe("rtl");
    expect(t("common.no_such_text", { defaultValue: "none" })).toBe("none");
    expect((await fixedT("en-US", "common"))("cancel")).toBe("Cancel");

    await Promise.all([applyLanguage("he"), applyLanguage("en")]);
    expect(document.documentElement.dir).toBe("ltr");
  });
});

describe("the English catalogue", () => {
  const sources = import.meta.glob<string>(["../**/*.{ts,tsx}", "!../**/*.{test,gen}.*"], {
    eager: true,
    query: "?raw",
    import: "default",
  });
  const captured = (source: string, pattern: RegExp) =>
    [...source.matchAll(pattern)].map((match) => match[1]);

  it("holds every key that the code spells out", () => {
    const missing = Object.entries(sources).flatMap(([path, source]) => {
      const sections = captured(source, /\b(?:useT\(|fixedT\([^,()]+, )"([\w.]+)"/g);
      const prefixes = ["", ...sections.map((section) => `${section}.`)];
      return captured(source, /\bt\(\s*"([\w.]+)"/g)
        .filter((key) => !prefixes.some((prefix) => hasText(prefix + key)))
        .map((key) => `${path}: ${key}`);
    });
    expect(missing).toEqual([]);
  });
});
