// What a language's texts must hold against the English catalogue. The check runs over every folder of texts;
// each fault names the language, the file, the key and what is wrong, so a translator can go straight to it.

// With its extension, so that node runs this file for tools/record-english.ts.
import { regionTagOf } from "./languages.ts";

export type Texts = { readonly [key: string]: string | Texts };

/** What a language keeps on purpose as English writes it (PIN, OK, SKU), and the words its dictionary lacks. */
export interface Glossary {
  /** The venue's terms of trade in this language, as its hospitality trade and its receipts use them. */
  terms: Record<string, string>;
  /** Texts that are the same as the English on purpose. */
  same: string[];
  /** Words that this language's spelling dictionary does not know, each one checked by hand. */
  words: string[];
}

/** The suffixes i18next reads as plural forms; `zero` is also its own form for a count of 0 in every language. */
const FORMS = ["zero", "one", "two", "few", "many", "other"] as const;

const PLACEHOLDER = /\{\{\s*([^{}\s,]+)[^{}]*\}\}/g;

/** Every key of `texts` with its text, the path joined with dots. */
export function flatten(texts: Texts, prefix = ""): Map<string, string> {
  const out = new Map<string, string>();
  for (const [key, value] of Object.entries(texts)) {
    const path = prefix + key;
    if (typeof value === "string") out.set(path, value);
    else for (const [inner, text] of flatten(value, `${path}.`)) out.set(inner, text);
  }
  return out;
}

function placeholders(text: string): Set<string> {
  return new Set([...text.matchAll(PLACEHOLDER)].map((match) => match[1] ?? ""));
}

function balanced(text: string): boolean {
  const outside = text.replace(PLACEHOLDER, "");
  return !outside.includes("{{") && !outside.includes("}}");
}

/** A plural form that only one whole number selects, such as English "one": it may leave the count out. */
function namesOneNumber(language: string, form: string): boolean {
  if (form === "zero") return true;
  const rules = new Intl.PluralRules(regionTagOf(language));
  let numbers = 0;
  for (let n = 0; n <= 1000 && numbers < 2; n++) if (rules.select(n) === form) numbers++;
  return numbers === 1;
}

interface Group {
  base: string;
  /** The English texts by form. */
  english: Map<string, string>;
}

/** The counted texts of the English: a key with an `_other` form and at least one other, with all its forms. */
function groupsOf(english: Map<string, string>): Map<string, Group> {
  const groups = new Map<string, Group>();
  for (const key of english.keys()) {
    if (!key.endsWith("_other")) continue;
    const base = key.slice(0, -"_other".length);
    const forms = new Map<string, string>();
    for (const form of FORMS) {
      const text = english.get(`${base}_${form}`);
      if (text !== undefined) forms.set(form, text);
    }
    // "Other" as a choice, beside a "Reason" or alone, is no count.
    if (forms.size > 1) groups.set(base, { base, english: forms });
  }
  return groups;
}

function formOf(key: string): { base: string; form: string } | undefined {
  const at = key.lastIndexOf("_");
  const form = key.slice(at + 1);
  return at > 0 && (FORMS as readonly string[]).includes(form) ? { base: key.slice(0, at), form } : undefined;
}

/** The forms a counted text needs in `language`: those its plural rules give, and a count of 0 if English has one. */
export function formsOf(language: string, englishForms: Iterable<string>): string[] {
  const categories = new Set<string>(
    new Intl.PluralRules(regionTagOf(language)).resolvedOptions().pluralCategories,
  );
  if ([...englishForms].includes("zero")) categories.add("zero");
  return FORMS.filter((form) => categories.has(form));
}

function hasLetters(text: string): boolean {
  return /\p{L}/u.test(text.replace(PLACEHOLDER, ""));
}

/** The faults of one file of `language` against its English twin; an empty list when it is sound. */
export function faultsOf(
  language: string,
  file: string,
  englishTexts: Texts,
  texts: Texts | undefined,
  glossary: Glossary | undefined,
): string[] {
  const where = (key: string, fault: string) => `${language}: ${file}: ${key}: ${fault}`;
  if (texts === undefined) return [`${language}: ${file}: the file is missing`];
  const english = flatten(englishTexts);
  const own = flatten(texts);
  const groups = groupsOf(english);
  const same = new Set(glossary?.same ?? []);
  const faults: string[] = [];

  /** `wanted` must all be there, and nothing outside `allowed`. */
  const check = (key: string, text: string, model: string, wanted: Set<string>, allowed: Set<string>) => {
    if (text.trim() === "") {
      faults.push(where(key, "the text is empty"));
      return;
    }
    if (!balanced(text)) faults.push(where(key, "its braces are not balanced"));
    const found = placeholders(text);
    for (const name of wanted) if (!found.has(name)) faults.push(where(key, `{{${name}}} is missing`));
    for (const name of found)
      if (!allowed.has(name)) faults.push(where(key, `{{${name}}} is not in the English`));
    if (text === model && hasLetters(text) && !same.has(text))
      faults.push(
        where(key, "the text is the English one; list it in the glossary's `same` if that is on purpose"),
      );
  };

  for (const [key, model] of english) {
    const counted = formOf(key);
    if (counted && groups.has(counted.base)) continue;
    const text = own.get(key);
    const wanted = placeholders(model);
    if (text === undefined) faults.push(where(key, "missing"));
    else check(key, text, model, wanted, wanted);
  }
  for (const group of groups.values()) {
    const wanted = formsOf(language, group.english.keys());
    const generic = group.english.get("other") ?? "";
    const allowed = new Set([...group.english.values()].flatMap((text) => [...placeholders(text)]));
    for (const form of wanted) {
      const key = `${group.base}_${form}`;
      const text = own.get(key);
      const model = group.english.get(form) ?? generic;
      // A form that more than one number selects must say which, even where the English "one" writes "1".
      const needed = placeholders(model);
      if (allowed.has("count")) {
        if (namesOneNumber(language, form)) needed.delete("count");
        else needed.add("count");
      }
      if (text === undefined) faults.push(where(key, `the plural form "${form}" is missing`));
      else check(key, text, model, needed, allowed);
    }
    for (const form of FORMS)
      if (!wanted.includes(form) && own.has(`${group.base}_${form}`))
        faults.push(where(`${group.base}_${form}`, `"${language}" has no plural form "${form}"`));
  }
  for (const key of own.keys()) {
    const counted = formOf(key);
    if (english.has(key) || (counted && groups.has(counted.base))) continue;
    faults.push(where(key, "not in the English"));
  }
  return faults;
}

/** A short hash of an English text (FNV-1a, 32 bits): enough to tell that the text was reworded. */
function fingerprint(text: string): string {
  let hash = 0x811c9dc5;
  for (let at = 0; at < text.length; at++) hash = Math.imul(hash ^ text.charCodeAt(at), 0x01000193);
  return (hash >>> 0).toString(16).padStart(8, "0");
}

/** The English files by name, each text replaced by its fingerprint: what the others were written from. */
export type Recorded = { readonly [file: string]: Texts };

/** The record of the English as it reads now, files in order: what `tools/record-english.ts` writes. */
export function recordOf(english: ReadonlyMap<string, Texts>): Recorded {
  const hashed = (texts: Texts): Texts =>
    Object.fromEntries(
      Object.entries(texts).map(([key, value]) => [
        key,
        typeof value === "string" ? fingerprint(value) : hashed(value),
      ]),
    );
  return Object.fromEntries(
    [...english.keys()].sort().map((file) => [file, hashed(english.get(file) ?? {})]),
  );
}

const RECORD = "node_modules/.bin/node tools/record-english.ts";

/**
 * The English texts that read otherwise than when the other languages were last written from them, and those that
 * were never recorded or are no longer there: each one an "en: file: key: fault" until it is recorded again.
 */
export function rewordingsOf(english: ReadonlyMap<string, Texts>, recorded: Recorded): string[] {
  const faults: string[] = [];
  for (const [file, texts] of english) {
    const hashes = flatten(recorded[file] ?? {});
    const own = flatten(texts);
    for (const [key, text] of own) {
      const hash = hashes.get(key);
      if (hash === undefined)
        faults.push(
          `en: ${file}: ${key}: the English is new: write it in every language, then record it (${RECORD})`,
        );
      else if (hash !== fingerprint(text))
        faults.push(
          `en: ${file}: ${key}: the English changed: write it again in every language, then record it (${RECORD})`,
        );
    }
    for (const key of hashes.keys())
      if (!own.has(key)) faults.push(`en: ${file}: ${key}: no longer in the English: record it (${RECORD})`);
  }
  for (const file of Object.keys(recorded))
    if (!english.has(file)) faults.push(`en: ${file}: no longer in the English: record it (${RECORD})`);
  return faults;
}
