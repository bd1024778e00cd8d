// The screens' texts as a test reads them: the languages whose folders are in the tree, and a look-up in one.

import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import type { Locator } from "@playwright/test";
import { DEMO_MENU } from "./demo-menu.ts";
import { DEMO_IDENTITY, DEMO_STAFF } from "./demo-venue.ts";
import { ROOT } from "./host.ts";

const LOCALES = join(ROOT, "web/src/i18n/locales");

type Texts = { [key: string]: string | Texts };

/** The languages that have a folder of texts, English first: a new folder adds itself to every test of them. */
export const LANGUAGES_WITH_TEXTS: readonly string[] = [
  "en",
  ...readdirSync(LOCALES, { withFileTypes: true })
    .filter((entry) => entry.isDirectory() && entry.name !== "en")
    .map((entry) => entry.name)
    .sort(),
];

function textsOf(language: string): Texts {
  const folder = join(LOCALES, language);
  const merged: Texts = {};
  const merge = (into: Texts, from: Texts) => {
    for (const [key, value] of Object.entries(from)) {
      const there = into[key];
      if (typeof value === "object" && typeof there === "object") merge(there, value);
      else into[key] = typeof value === "object" ? merge({}, value) : value;
    }
    return into;
  };
  for (const file of readdirSync(folder).filter((name) => name.endsWith(".json")))
    merge(merged, JSON.parse(readFileSync(join(folder, file), "utf8")));
  return merged;
}

/** A look-up in `language`'s texts, which falls back to English as the screens do. */
export function wordsOf(language: string): (key: string, values?: Record<string, string | number>) => string {
  const own = textsOf(language);
  const english = textsOf("en");
  const find = (texts: Texts, key: string) => {
    let at: string | Texts | undefined = texts;
    for (const part of key.split(".")) at = typeof at === "object" ? at[part] : undefined;
    return typeof at === "string" ? at : undefined;
  };
  return (key, values = {}) => {
    const text = find(own, key) ?? find(english, key);
    if (text === undefined) throw new Error(`no text ${key}`);
    return text.replace(/\{\{\s*(\w+)\s*\}\}/g, (whole, name: string) => String(values[name] ?? whole));
  };
}

/** Any language's text of each key, whole: the languages' texts are read once. */
export const inAnyLanguage = (() => {
  let words: ((key: string) => string)[] | undefined;
  return (key: string): RegExp => {
    words ??= LANGUAGES_WITH_TEXTS.map((language) => wordsOf(language));
    const texts = [...new Set(words.map((word) => word(key)))];
    return new RegExp(`^(${texts.map((text) => text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&")).join("|")})$`);
  };
})();

function stringsIn(value: unknown): string[] {
  if (typeof value === "string") return [value];
  if (Array.isArray(value)) return value.flatMap(stringsIn);
  if (value && typeof value === "object") return Object.values(value).flatMap(stringsIn);
  return [];
}

/**
 * What the demonstration café typed itself: its products, sections, people, rooms and addresses. A screen may cut
 * these short on purpose (a long product name ends in "…" on its tile); they are no text of the screen's own.
 */
export const VENUE_DATA: readonly string[] = [
  ...new Set(
    [
      ...stringsIn(DEMO_MENU.brands),
      ...stringsIn(DEMO_IDENTITY),
      ...Object.values(DEMO_STAFF).map((p) => p.name),
    ]
      .map((text) => text.trim())
      // Ids and slugs ("espresso", "house") are never shown.
      .filter((text) => text.length >= 3 && !/^[\d\s.:,-]+$/.test(text) && !/^[a-z\d_-]+$/.test(text)),
  ),
];

/** The words shown inside `element` that a line's end breaks inside themselves, for a check that none is. */
export function wordsBrokenIn(element: Locator): Promise<string[]> {
  return element.evaluate((within) => {
    const walker = document.createTreeWalker(within, NodeFilter.SHOW_TEXT);
    const broken: string[] = [];
    for (let text = walker.nextNode() as Text | null; text; text = walker.nextNode() as Text | null)
      for (const word of text.data.matchAll(/\S+/gu)) {
        const range = document.createRange();
        range.setStart(text, word.index);
        range.setEnd(text, word.index + word[0].length);
        const lines = new Set([...range.getClientRects()].map(({ top }) => Math.round(top)));
        if (lines.size > 1) broken.push(word[0]);
      }
    return broken;
  });
}
