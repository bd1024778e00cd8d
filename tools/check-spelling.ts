// Runs each language's texts through its spelling dictionary and fails naming the language, the key and the word.
// A word that is right but that the dictionary lacks goes into the language's glossary (`words`); a text kept as
// English writes it on purpose (`same`) is not checked. Georgian, Macedonian and Malay have no dictionary here; any
// other language needs one.
//
//   npm run spelling [-- language…]     every language with a folder of texts, or those named

import { execFileSync, spawnSync } from "node:child_process";
import { existsSync, readdirSync, readFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const locales = join(root, "web/src/i18n/locales");
const glossaries = join(root, "web/src/i18n/glossaries");

interface Checker {
  program: "hunspell" | "enchant-2";
  dictionary: string;
}

/** The checker of each language: a hunspell dictionary, or Finnish through enchant's voikko. */
const DICTIONARIES: Record<string, Checker> = {
  ...Object.fromEntries(
    Object.entries({
      id: "id_ID",
      cs: "cs_CZ",
      da: "da_DK",
      de: "de_DE",
      et: "et_EE",
      es: "es_ES",
      fr: "fr_FR",
      hr: "hr_HR",
      it: "it_IT",
      sw: "sw_TZ",
      nl: "nl_NL",
      no: "nb_NO",
      pl: "pl_PL",
      pt: "pt_PT",
      ro: "ro_RO",
      sk: "sk_SK",
      sl: "sl_SI",
      sv: "sv_SE",
      vi: "vi_VN",
      el: "el_GR",
      ru: "ru_RU",
      uk: "uk_UA",
      hy: "hy_AM",
      he: "he_IL",
      ar: "ar_AE",
    }).map(([language, dictionary]) => [language, { program: "hunspell" as const, dictionary }]),
  ),
  fi: { program: "enchant-2", dictionary: "fi" },
};

/** Languages that no Debian dictionary covers: the only ones that go unchecked. */
const UNCHECKED = new Set(["ka", "mk", "ms"]);

type Texts = { [key: string]: string | Texts };

function flatten(texts: Texts, prefix = ""): [string, string][] {
  return Object.entries(texts).flatMap(([key, value]): [string, string][] =>
    typeof value === "string" ? [[prefix + key, value]] : flatten(value, `${prefix}${key}.`),
  );
}

/** A text as prose: placeholders, nested look-ups and markup left out. */
export function prose(text: string): string {
  return (
    text
      .replace(/\{\{[^{}]*\}\}/g, " ")
      .replace(/\$t\([^)]*\)/g, " ")
      .replace(/<\/?\w+\s*\/?>/g, " ")
      .replace(/https?:\/\/\S+/g, " ")
      // The selectors that draw "🛍️" in colour are no letters.
      .replace(/[\uFE0E\uFE0F]/g, "")
      // A full stop ends the sentence, not the word: some dictionaries read it as part of one.
      .replace(/(\p{L})\.(?=\s|$)/gu, "$1 ")
  );
}

interface Glossary {
  same?: string[];
  words?: string[];
}

/**
 * The characters of a hunspell dictionary kept in a one-byte character set (its `SET`), which holds no word with
 * any other letter; nothing for one in UTF-8.
 */
function characterSetOf(dictionary: string): Set<string> | undefined {
  // It names the files it loaded on stderr.
  const loaded = spawnSync("hunspell", ["-D", "-d", dictionary, "-l"], {
    input: "",
    encoding: "utf8",
  }).stderr;
  const aff = loaded.split("\n").find((line) => line.endsWith(".aff"));
  const set = aff && /^SET\s+(\S+)/m.exec(readFileSync(aff, "latin1"))?.[1]?.toLowerCase();
  if (!set || set === "utf-8") return undefined;
  const bytes = Uint8Array.from({ length: 256 }, (_, byte) => byte);
  // The decoders' "iso-8859-1" is windows-1252, which has letters where ISO 8859-1 has controls.
  const text = set === "iso8859-1" ? String.fromCharCode(...bytes) : new TextDecoder(set).decode(bytes);
  return new Set(text);
}

const WORD = /[\p{L}\p{M}]+/gu;

/**
 * The words of `lines` that the language's checker does not know. A word that the dictionary's character set cannot
 * hold is unknown to it; hunspell would only say that it could not convert it, and go on.
 */
function unknownWords(checker: Checker, lines: string[]): Set<string> {
  const held = checker.program === "hunspell" ? characterSetOf(checker.dictionary) : undefined;
  const unheld = new Set<string>();
  const input = held
    ? lines.map((line) =>
        line.replace(WORD, (word) => {
          if ([...word].every((character) => held.has(character))) return word;
          unheld.add(word);
          return " ";
        }),
      )
    : lines;
  // Both take the dictionary with -d and list the words they do not know with -l, one a line.
  const out = execFileSync(checker.program, ["-d", checker.dictionary, "-l"], {
    input: input.join("\n"),
    encoding: "utf8",
    maxBuffer: 1 << 26,
  });
  return new Set([...out.split("\n").filter(Boolean), ...unheld]);
}

const LETTERS = "\\p{L}\\p{M}";
const wordIn = (word: string) =>
  new RegExp(`(?<![${LETTERS}])${word.replace(/[.*+?^${}()|[\]\\]/g, "\\$&")}(?![${LETTERS}])`, "u");

/** Every misspelling of one language, as "language: file: key: word". */
export function faultsOf(language: string, where = { locales, glossaries }): string[] {
  const checker = DICTIONARIES[language];
  if (!checker)
    return [
      `${language}: no dictionary checks its texts: give it one in DICTIONARIES, or list it in UNCHECKED if Debian has none`,
    ];
  const folder = join(where.locales, language);
  const glossaryFile = join(where.glossaries, `${language}.json`);
  const glossary: Glossary = existsSync(glossaryFile) ? JSON.parse(readFileSync(glossaryFile, "utf8")) : {};
  const same = new Set(glossary.same ?? []);
  const known = new Set((glossary.words ?? []).map((word) => word.toLocaleLowerCase(language)));
  const texts = readdirSync(folder)
    .filter((file) => file.endsWith(".json"))
    .sort()
    .flatMap((file) =>
      flatten(JSON.parse(readFileSync(join(folder, file), "utf8"))).map(([key, text]) => ({
        file,
        key,
        text,
      })),
    )
    .filter(({ text }) => !same.has(text));
  const lines = texts.map(({ text }) => prose(text).replace(/\s+/g, " "));
  const unknown = [...unknownWords(checker, lines)].filter(
    (word) => !known.has(word.toLocaleLowerCase(language)),
  );
  const faults: string[] = [];
  for (const word of unknown) {
    const pattern = wordIn(word);
    texts.forEach(({ file, key }, index) => {
      if (pattern.test(lines[index] ?? ""))
        faults.push(`${language}: ${file}: ${key}: “${word}” is not in the dictionary`);
    });
  }
  return faults.sort();
}

function programThere(program: string): boolean {
  try {
    execFileSync("sh", ["-c", `command -v ${program}`], { stdio: "ignore" });
    return true;
  } catch {
    return false;
  }
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const named = process.argv.slice(2);
  const folders = readdirSync(locales).filter((language) => language !== "en" && !UNCHECKED.has(language));
  const languages = named.length ? named : folders;
  const unknown = languages.filter((language) => !folders.includes(language));
  if (unknown.length) {
    const why = (language: string) =>
      `${language} has ${existsSync(join(locales, language)) ? "no dictionary here" : "no folder of texts"}`;
    console.error(`spelling: ${unknown.map(why).join("; ")}`);
    process.exit(1);
  }
  const missing = [...new Set(languages.map((language) => DICTIONARIES[language]?.program))].filter(
    (program) => program && !programThere(program),
  );
  if (missing.length) {
    console.error(`spelling: ${missing.join(", ")} missing: install the test packages of tools/packages.txt`);
    process.exit(1);
  }
  const faults = languages.flatMap((language) => faultsOf(language));
  for (const fault of faults) console.error(fault);
  if (faults.length) {
    console.error(
      `spelling: ${faults.length} words; a right one goes into that language's glossary, under "words"`,
    );
    process.exit(1);
  }
  // Named, so that a count short of the languages there are does not look like some were skipped by a fault.
  const english = new Intl.DisplayNames("en", { type: "language" });
  const unchecked = named.length ? [] : [...UNCHECKED].map((language) => english.of(language) ?? language);
  const without = unchecked.length
    ? `; ${new Intl.ListFormat("en").format(unchecked)} have no dictionary here`
    : "";
  const count = `${languages.length} ${languages.length === 1 ? "language" : "languages"}`;
  console.log(`spelling: ${count} checked${without}`);
}
