// Records the English that the other 29 languages are written from: a short hash of each English text, so that the
// check of the texts fails on every text reworded since, until it is written again in every language and recorded.
//
//   node_modules/.bin/node tools/record-english.ts     writes web/src/i18n/translated-from.json from web/src/i18n/locales/en

import { readdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, join, relative, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { recordOf, type Texts } from "../web/src/i18n/translations.ts";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const english = join(root, "web/src/i18n/locales/en");
const RECORD_FILE = join(root, "web/src/i18n/translated-from.json");

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const files = new Map<string, Texts>(
    readdirSync(english)
      .filter((file) => file.endsWith(".json"))
      .map((file) => [file, JSON.parse(readFileSync(join(english, file), "utf8"))]),
  );
  writeFileSync(RECORD_FILE, `${JSON.stringify(recordOf(files), null, 2)}\n`);
  console.log(`english: ${files.size} files recorded in ${relative(root, RECORD_FILE)}`);
}
