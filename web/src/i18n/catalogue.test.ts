import i18next from "i18next";
import { describe, expect, it } from "vitest";
import { applyLanguage, fixedT, hasText, resolveLanguage, setVenueLanguage, t } from ".";
import { countByCatalogTags, formatCountsIn } from "./catalogue";
import { flatten, type Texts } from "./translations";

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
    expect(document.documentElement.lang).toBe("ar");
    expect(t("common.no_such_text", { defaultValue: "none" })).toBe("none");
    expect((await fixedT("en-US", "common"))("cancel")).toBe("Cancel");

    await Promise.all([applyLanguage("he"), applyLanguage("en")]);
    expect(document.documentElement.dir).toBe("ltr");
  });

  it("names on the page the language its texts are written in, as hyphenation rules are named", async () => {
    // Norwegian's texts are Bokmål, whose rules go by "nb": by "no" a browser finds none.
    for (const [language, lang] of [
      ["no", "nb"],
      ["pt", "pt"],
      ["de", "de"],
    ]) {
      await applyLanguage(language);
      expect(document.documentElement.lang).toBe(lang);
    }
  });
});

describe("a count inside a text", () => {
  it.each([
    ["en", "1,234 guests at table 1234"],
    ["de", "1.234 Gäste an Tisch 1234"],
    ["fr", "1\u202f234 couverts à la table 1234"],
    ["no", "1\u00a0234 gjester ved bord 1234"],
  ])("is written as %s writes numbers, and nothing else is", (language, expected) => {
    const texts: Record<string, Record<string, string>> = {
      en: {
        guests_one: "{{count}} guest at table {{table}}",
        guests_other: "{{count}} guests at table {{table}}",
      },
      de: {
        guests_one: "{{count}} Gast an Tisch {{table}}",
        guests_other: "{{count}} Gäste an Tisch {{table}}",
      },
      fr: {
        guests_one: "{{count}} couvert à la table {{table}}",
        guests_many: "{{count}} de couverts à la table {{table}}",
        guests_other: "{{count}} couverts à la table {{table}}",
      },
      no: {
        guests_one: "{{count}} gjest ved bord {{table}}",
        guests_other: "{{count}} gjester ved bord {{table}}",
      },
    };
    const catalogue = i18next.createInstance();
    void catalogue.init({
      lng: language,
      initAsync: false,
      interpolation: { escapeValue: false },
      resources: { [language]: { translation: texts[language] ?? {} } },
    });
    countByCatalogTags(catalogue);
    formatCountsIn(catalogue);
    expect(catalogue.t("guests", { count: 1234, table: 1234 })).toBe(expected);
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

  const englishFiles = import.meta.glob<Texts>("./locales/en/*.json", { eager: true, import: "default" });
  /** The file of every English text, by the key a look-up spells: plural forms under their common key. */
  const fileOf = new Map<string, string>();
  const counted = new Set<string>();
  for (const [path, texts] of Object.entries(englishFiles)) {
    const keys = flatten(texts);
    for (const key of keys.keys()) {
      const base = key.replace(/_(?:zero|one|two|few|many|other)$/, "");
      fileOf.set(key, path.slice(path.lastIndexOf("/") + 1));
      fileOf.set(base, fileOf.get(key) ?? "");
      if (keys.has(`${base}_one`) && keys.has(`${base}_other`)) counted.add(base);
    }
  }

  /** The bracketed text that opens at `start`, up to its closing bracket, strings skipped. */
  const bracketedAt = (source: string, start: number) => {
    let depth = 0;
    let quote = "";
    for (let at = start; at < source.length; at++) {
      const char = source.charAt(at);
      if (quote) {
        if (char === "\\") at++;
        else if (char === quote) quote = "";
      } else if (`"'\``.includes(char)) quote = char;
      else if ("([{".includes(char)) depth++;
      else if (")]}".includes(char) && --depth === 0) return source.slice(start, at + 1);
    }
    return "";
  };
  const LOOKUP_WITH_VALUES = /\b[\w$]+\(\s*(?:"([\w.]+)"|`([^`]*)`)\s*,\s*\{/g;
  /** Whether an object literal holds a `count` of its own, and not only inside one of its values. */
  const holdsCount = (object: string) => {
    let own = object.slice(1, -1);
    for (let last = ""; last !== own; )
      [last, own] = [own, own.replace(/\([^()]*\)|\{[^{}]*\}|\[[^[\]]*\]/g, "")];
    return /(?:^|,)\s*count\s*(?:[,:]|$)/.test(own);
  };

  interface Lookup {
    path: string;
    spelled: string;
    /** The text reached, when the key is spelled out whole. */
    key?: string;
  }
  /** Every look-up with a `count` among its values: the key as the code spells it, and the text it reaches. */
  const countedLookups = Object.entries(sources).flatMap(([path, source]): Lookup[] => {
    const sections = captured(source, /\b(?:useT\(|fixedT\([^,()]+, )"([\w.]+)"/g);
    const prefixes = ["", ...sections.map((section) => `${section}.`)];
    return [...source.matchAll(LOOKUP_WITH_VALUES)].flatMap((match) => {
      if (!holdsCount(bracketedAt(source, match.index + match[0].length - 1))) return [];
      const spelled = match[1] ?? match[2] ?? "";
      if (spelled.includes("${")) return [{ path, spelled: spelled.replaceAll("${", "{") }];
      // A key that no section of the file reaches is one that a helper prefixes, such as a refusal's reason.
      const reached = prefixes.map((prefix) => prefix + spelled).filter((key) => fileOf.has(key));
      const bySuffix = [...fileOf.keys()].filter((key) => key.endsWith(`.${spelled}`));
      const key = reached[0] ?? (bySuffix.length === 1 ? bySuffix[0] : undefined);
      return key === undefined ? [] : [{ path, spelled, key }];
    });
  });

  /**
   * Look-ups with a count whose key is put together as the screen runs, which the check cannot read. Each was
   * checked by hand: the texts it reaches are counted and listed in `REACHED_OTHERWISE`, all but a close's
   * "Sent" and "Rejected", which do not say the count of attempts and need no forms. A new one fails here
   * until it is checked and listed.
   */
  const BUILT_KEYS = [
    'features/catalog/transfer/preview-stage.tsx: csv_warn_{code.replaceAll("-", "_")}',
    "features/register/close-status.tsx: close_{close.status}",
    "features/scanning/settings/sample-section.tsx: difference.{difference.kind}",
    "services/intake/listing-rows.ts: {T}.headline_last_known",
    "services/intake/listing-rows.ts: {T}.headline_none_reported",
    "services/intake/listing-rows.ts: {T}.fact_{state}",
  ];
  /** Counted texts that no look-up spells out with a `count`, by how the screen reaches them with one. */
  const REACHED_OTHERWISE: [string, string[]][] = [
    [
      "a warning of the import preview, its key built from the warning's code",
      [
        ...["ignored_columns", "minted_ids", "ragged_rows", "zero_priced", "duplicate_names"],
        ...["unknown_tax_rates", "unknown_prep_areas", "no_brand_column"],
      ].map((code) => `tessaron.catalog.csv_warn_${code}`),
    ],
    ["the state of a close, its key built from the status", ["tessaron.register.close_pending"]],
    [
      "the listings' headline and its facts, under a section held in a constant and keyed by state",
      ["headline_none_reported", "headline_last_known"]
        .concat(
          ["closed", "offline", "disconnected", "disabled", "stale", "unknown"].map(
            (state) => `fact_${state}`,
          ),
        )
        .map((key) => `tessaron.delivery_listings.${key}`),
    ],
    [
      "a difference the scanner bench found, its key built from the difference's kind",
      ["changed", "dead_key", "missing", "extra"].map(
        (kind) => `tessaron.scanning_settings.bench.difference.${kind}`,
      ),
    ],
    ["a key chosen between two by the row's kind", ["tessaron.catalog.tree_count_brand"]],
    [
      "a caption chosen by whether holidays are left out",
      ["tessaron.reports.trends.weekday_excluded", "tessaron.reports.trends.weekday_included"],
    ],
    [
      "the kind of unfinished work, which names the text",
      ["openOrders", "openRegisterSessions", "pendingCloses", "pendingOfflineCommands"].map(
        (kind) => `tessaron.data.unfinished.${kind}`,
      ),
    ],
    [
      "an issue of the back office's health, its key and count handed to the health panel",
      ["close_rejected", "close_failing", "unreachable"].map(
        (issue) => `tessaron.backoffice.health.${issue}`,
      ),
    ],
    [
      "a summary of the listing's discounts, handed whole as the values",
      ["tessaron.intake_settings.discount_some", "tessaron.intake_settings.discount_range"],
    ],
    [
      "how long ago a printer was asked, its key and count returned together",
      ["tessaron.printers.asked_minutes", "tessaron.printers.asked_hours"],
    ],
    [
      'a line of the menu review, named by its kind, and the same for a terminal\'s assortment under the context "store"',
      [
        ...["added", "renamed", "repriced", "relabelled", "refeed", "repromoted", "rehoured"],
        ...["would_publish", "blocked", "removed", "added", "renamed", "repriced"].map(
          (kind) => `${kind}_store`,
        ),
      ].map((kind) => `tessaron.delivery_menu.${kind}`),
    ],
  ];

  it("holds every text looked up with a count as a counted one, with a singular and a plural", () => {
    const uncounted = countedLookups
      .filter(({ key }) => key !== undefined && !counted.has(key))
      .map(
        ({ path, key = "" }) =>
          `${path.replace(/^\.\.\//, "")}: ${key} in ${fileOf.get(key)} has no _one and _other`,
      );
    expect(uncounted).toEqual([]);
    const built = countedLookups
      .filter(({ key }) => key === undefined)
      .map(({ path, spelled }) => `${path.replace(/^\.\.\//, "")}: ${spelled}`);
    expect(built).toEqual(BUILT_KEYS);
  });

  it("looks every counted text up with a count", () => {
    const looked = new Set<string | undefined>(countedLookups.map(({ key }) => key));
    for (const [, keys] of REACHED_OTHERWISE) for (const key of keys) looked.add(key);
    const unreached = [...counted]
      .filter((key) => !looked.has(key))
      .map((key) => `${fileOf.get(key)}: ${key}`);
    expect(unreached).toEqual([]);
    const stale = REACHED_OTHERWISE.flatMap(([, keys]) => keys).filter((key) => !counted.has(key));
    expect(stale).toEqual([]);
  });
});
