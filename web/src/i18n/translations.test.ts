import i18next from "i18next";
import { describe, expect, it } from "vitest";
import { countByCatalogTags } from "./catalogue";
import { LANGUAGES } from "./languages";
import { COUNTS, FORMS_OF_COUNTS } from "./plural-examples";
import recorded from "./translated-from.json";
import { faultsOf, formsOf, type Glossary, recordOf, rewordingsOf, type Texts } from "./translations";

const files = import.meta.glob<Texts>("./locales/*/*.json", { eager: true, import: "default" });
const glossaries = import.meta.glob<Glossary>("./glossaries/*.json", { eager: true, import: "default" });

function byLanguage(): Map<string, Map<string, Texts>> {
  const out = new Map<string, Map<string, Texts>>();
  for (const [path, texts] of Object.entries(files)) {
    const [, , language = "", file = ""] = path.split("/");
    const ofLanguage = out.get(language) ?? new Map<string, Texts>();
    ofLanguage.set(file, texts);
    out.set(language, ofLanguage);
  }
  return out;
}

describe("the texts of every language", () => {
  const catalogues = byLanguage();
  const english = catalogues.get("en") ?? new Map<string, Texts>();
  const languages = [...catalogues.keys()].filter((language) => language !== "en");

  it("are for languages the screens offer", () => {
    const known = new Set(LANGUAGES.map(({ code }) => code));
    expect(languages.filter((language) => !known.has(language))).toEqual([]);
  });

  it("are there for every language the screens offer", () => {
    const missing = LANGUAGES.map(({ code }) => code).filter((code) => !catalogues.has(code));
    expect(missing).toEqual([]);
  });

  it.each(languages)("%s: hold what the English holds, in the language's own plural forms", (language) => {
    const own = catalogues.get(language) ?? new Map<string, Texts>();
    const glossary = glossaries[`./glossaries/${language}.json`];
    const faults = [...english].flatMap(([file, texts]) =>
      faultsOf(language, file, texts, own.get(file), glossary),
    );
    for (const file of own.keys())
      if (!english.has(file)) faults.push(`${language}: ${file}: not in the English`);
    expect(faults).toEqual([]);
  });

  it("were written from the English as it reads now", () => {
    expect(rewordingsOf(english, recorded)).toEqual([]);
  });
});

describe("the English that the other languages were written from", () => {
  const english = new Map<string, Texts>([["x.json", { title: "Open orders", pay: { card: "Card" } }]]);
  const reworded = new Map<string, Texts>([["x.json", { title: "Open tabs", pay: { card: "Card" } }]]);
  const record = "(node_modules/.bin/node tools/record-english.ts)";

  it.each<[string, Map<string, Texts>, Map<string, Texts>, string[]]>([
    ["as recorded", english, english, []],
    [
      "reworded",
      english,
      reworded,
      [`en: x.json: title: the English changed: write it again in every language, then record it ${record}`],
    ],
    ["reworded and recorded", reworded, reworded, []],
    [
      "added",
      english,
      new Map([["x.json", { title: "Open orders", pay: { card: "Card", cash: "Cash" } }]]),
      [`en: x.json: pay.cash: the English is new: write it in every language, then record it ${record}`],
    ],
    [
      "removed, with a file",
      new Map([...english, ["y.json", { back: "Back" }]]),
      new Map([["x.json", { title: "Open orders" }]]),
      [
        `en: x.json: pay.card: no longer in the English: record it ${record}`,
        `en: y.json: no longer in the English: record it ${record}`,
      ],
    ],
  ])("%s", (_, recordedFrom, now, faults) => {
    expect(rewordingsOf(now, recordOf(recordedFrom))).toEqual(faults);
  });
});

describe("a language's texts against the English", () => {
  const english: Texts = {
    title: "Open orders",
    greeting: "Hello {{name}}",
    pin: "PIN",
    badge: "{{count}}",
    items_one: "{{count}} item",
    items_other: "{{count}} items",
    seats_zero: "No seats",
    seats_one: "{{count}} seat",
    seats_other: "{{count}} seats",
    flag_many: "{{count}} waiting",
  };
  const glossary: Glossary = { terms: {}, same: ["PIN"], words: [] };

  it.each<[string, string, Texts, string[]]>([
    [
      "sound German",
      "de",
      {
        title: "Offene Bestellungen",
        greeting: "Hallo {{name}}",
        pin: "PIN",
        badge: "{{count}}",
        items_one: "ein Artikel",
        items_other: "{{count}} Artikel",
        seats_zero: "Keine Plätze",
        seats_one: "{{count}} Platz",
        seats_other: "{{count}} Plätze",
        flag_many: "{{count}} warten",
      },
      [],
    ],
    [
      "each fault named",
      "de",
      {
        title: "Open orders",
        greeting: "Hallo {{nme}} {{",
        badge: "{{count}}",
        items_one: "{{count}} Artikel",
        items_few: "{{count}} Artikel",
        items_other: "Artikel",
        seats_one: "{{count}} Platz",
        seats_other: "{{count}} Plätze",
        flag_many: "",
        extra: "Mehr",
      },
      [
        "de: x.json: title: the text is the English one; list it in the glossary's `same` if that is on purpose",
        "de: x.json: greeting: its braces are not balanced",
        "de: x.json: greeting: {{name}} is missing",
        "de: x.json: greeting: {{nme}} is not in the English",
        "de: x.json: pin: missing",
        "de: x.json: flag_many: the text is empty",
        "de: x.json: items_other: {{count}} is missing",
        'de: x.json: items_few: "de" has no plural form "few"',
        'de: x.json: seats_zero: the plural form "zero" is missing',
        "de: x.json: extra: not in the English",
      ],
    ],
    [
      "Russian forms, where 'one' also means 21 and must show the count",
      "ru",
      {
        title: "Открытые заказы",
        greeting: "Здравствуйте, {{name}}",
        pin: "PIN",
        badge: "{{count}}",
        items_one: "товар",
        items_few: "{{count}} товара",
        items_many: "{{count}} товаров",
        items_other: "{{count}} товара",
        seats_zero: "Мест нет",
        seats_one: "{{count}} место",
        seats_few: "{{count}} места",
        seats_other: "{{count}} места",
        flag_many: "{{count}} ждут",
      },
      [
        "ru: x.json: items_one: {{count}} is missing",
        'ru: x.json: seats_many: the plural form "many" is missing',
      ],
    ],
  ])("%s", (_, language, texts, faults) => {
    expect(faultsOf(language, "x.json", english, texts, glossary)).toEqual(faults);
  });

  it.each<[string, Texts, string[]]>([
    [
      "de",
      { holidays_one: "1 Feiertag", holidays_other: "{{count}} Feiertage", reason_other: "Sonstige" },
      [],
    ],
    [
      "ru",
      {
        holidays_one: "1 праздник",
        holidays_few: "{{count}} праздника",
        holidays_many: "{{count}} праздников",
        holidays_other: "{{count}} праздника",
        reason_other: "Другое",
      },
      ["ru: x.json: holidays_one: {{count}} is missing"],
    ],
  ])("asks %s for the count wherever a form stands for more than one number", (language, texts, faults) => {
    const counted: Texts = {
      holidays_one: "1 holiday",
      holidays_other: "{{count}} holidays",
      reason_other: "Other",
    };
    expect(faultsOf(language, "x.json", counted, texts, undefined)).toEqual(faults);
  });

  it("reports a file that is not there", () => {
    expect(faultsOf("fr", "x.json", english, undefined, glossary)).toEqual([
      "fr: x.json: the file is missing",
    ]);
  });

  it.each([
    ["ar", ["zero", "one", "two", "few", "many", "other"]],
    ["he", ["one", "two", "other"]],
    ["fr", ["one", "many", "other"]],
    ["vi", ["other"]],
    ["de", ["one", "other"]],
  ])("asks %s for the forms %j", (language, forms) => {
    expect(formsOf(language, ["one", "other"])).toEqual(forms);
  });
});

describe("counted texts", () => {
  it.each(Object.entries(FORMS_OF_COUNTS))("pick the right form in %s", (tag, expected) => {
    const language = LANGUAGES.find(({ catalogTag }) => catalogTag === tag)?.code ?? "";
    const forms = formsOf(language, ["one", "other"]);
    const catalogue = i18next.createInstance();
    void catalogue.init({
      lng: language,
      initAsync: false,
      resources: {
        [language]: { translation: Object.fromEntries(forms.map((form) => [`n_${form}`, form])) },
      },
    });
    countByCatalogTags(catalogue);
    expect(COUNTS.map((count) => catalogue.t("n", { count }))).toEqual(expected);
  });
});
