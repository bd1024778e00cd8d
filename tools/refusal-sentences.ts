// The sentences with which the native side refuses a command or says that one failed, read out of its source, and
// the English texts of the front end's `refusals` section that are written from them. The wire keeps the English
// sentence; a screen finds it in this list and shows the text of its own language.
//
//   node tools/refusal-sentences.ts           writes web/src/i18n/locales/en/refusals.json
//   node tools/refusal-sentences.ts --check   fails if that file and the source differ

import { readdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, join, relative, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "..");
export const CATALOGUE_FILE = join(root, "web/src/i18n/locales/en/refusals.json");

/** The makers of `base/result.h` whose sentences reach a person, by the section their texts go into. */
const MAKERS: Record<string, string> = {
  not_found: "NOT_FOUND",
  illegal_state: "ILLEGAL_STATE",
  invariant: "INVARIANT",
  approval_required: "APPROVAL_REQUIRED",
  stale: "STALE",
  unauthenticated: "UNAUTHENTICATED",
  forbidden: "FORBIDDEN",
  master_outdated: "MASTER_OUTDATED",
  failed: "failed",
};

/** Folders whose sentences never reach staff: the assistant's tools answer a program, in fixed English. */
const LEFT_OUT = new Set(["src/assistant"]);

export interface Sentence {
  /** A `RejectionCode`'s wire name, or "failed". */
  code: string;
  /** The English, its varying parts as `{{name}}`. */
  text: string;
  /** Where it is raised first. */
  at: string;
}

function sourceFiles(folder: string): string[] {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) return LEFT_OUT.has(relative(root, path)) ? [] : sourceFiles(path);
    return /\.(cpp|h)$/.test(entry.name) ? [path] : [];
  });
}

/** Reads one string literal at `at` (a `"`); answers its text and where it ends, or nothing for a raw one. */
function literalAt(source: string, at: number): { text: string; end: number } | undefined {
  let text = "";
  let i = at + 1;
  for (; i < source.length && source[i] !== '"'; i++) {
    if (source[i] === "\n") return undefined;
    if (source[i] !== "\\") {
      text += source[i];
      continue;
    }
    const next = source[++i];
    text += next === "n" ? "\n" : next === "t" ? "\t" : (next ?? "");
  }
  return { text, end: i + 1 };
}

/** Skips blanks and comments. */
function skip(source: string, at: number): number {
  let i = at;
  for (;;) {
    while (/\s/.test(source[i] ?? "")) i++;
    if (source.startsWith("//", i))
      i = source.indexOf("\n", i) === -1 ? source.length : source.indexOf("\n", i);
    else if (source.startsWith("/*", i)) i = source.indexOf("*/", i) + 2;
    else return i;
  }
}

/** The arguments after the format, as written, up to the call's closing parenthesis. */
function argumentsFrom(source: string, at: number): string[] | undefined {
  const out: string[] = [];
  let depth = 0;
  let current = "";
  for (let i = at; i < source.length; i++) {
    const c = source[i] ?? "";
    if (c === '"' || c === "'") {
      const close =
        c === '"' ? literalAt(source, i)?.end : source.indexOf("'", i + (source[i + 1] === "\\" ? 3 : 2)) + 1;
      if (close === undefined) return undefined;
      current += source.slice(i, close);
      i = close - 1;
    } else if ("([{".includes(c)) {
      depth++;
      current += c;
    } else if (")]}".includes(c)) {
      if (depth === 0) {
        if (current.trim()) out.push(current.trim());
        return out;
      }
      depth--;
      current += c;
    } else if (c === "," && depth === 0) {
      if (current.trim()) out.push(current.trim());
      current = "";
    } else current += c;
  }
  return undefined;
}

const camel = (name: string) => name.replace(/_+([a-z0-9])/g, (_, letter: string) => letter.toUpperCase());

/** A name for a varying part, from the expression that fills it: `order.total_minor` is "totalMinor". */
function partName(expression: string): string {
  const words = expression
    .replace(/"(?:[^"\\]|\\.)*"/g, "")
    .replace(/\(\s*\)/g, "")
    .match(/[A-Za-z_]\w*/g);
  const noise = new Set([
    "std",
    "fmt",
    "string",
    "string_view",
    "join",
    "format",
    "size",
    "value",
    "c_str",
    "str",
    "nullptr",
    "this",
  ]);
  const meaningful = (words ?? []).filter((word) => !noise.has(word) && !/^[A-Z_]+$/.test(word));
  const name = camel(meaningful.at(-1)?.replace(/_$/, "") ?? "value");
  // Names that the look-up reads as its own options.
  return RESERVED.has(name) ? `${name}Value` : name;
}

const RESERVED = new Set([
  "count",
  "context",
  "lng",
  "lngs",
  "ns",
  "defaultValue",
  "ordinal",
  "replace",
  "returnObjects",
]);

const FIELD = /\{[^{}]*\}/g;

/** The English with `{{name}}` for each field of the format, or nothing when it says nothing of its own. */
function textOf(format: string, parts: string[]): string | undefined {
  // A literal brace (`{{` in a format) would read as a placeholder in the texts: such a sentence is left as it is.
  if (format.includes("{{") || format.includes("}}")) return undefined;
  const fields = format.match(FIELD) ?? [];
  if (fields.length !== parts.length) return undefined;
  if (!/\p{L}{2}/u.test(format.replace(FIELD, ""))) return undefined;
  const used = new Map<string, number>();
  let index = 0;
  return format.replace(FIELD, () => {
    const base = partName(parts[index++] ?? "");
    const seen = (used.get(base) ?? 0) + 1;
    used.set(base, seen);
    return `{{${seen === 1 ? base : `${base}${seen}`}}}`;
  });
}

/** Every sentence of the native source that a maker of `MAKERS` raises, in the order of the files. */
export function nativeSentences(): Sentence[] {
  const call = new RegExp(`(?<![\\w.>:])(${Object.keys(MAKERS).join("|")})\\(`, "g");
  const out: Sentence[] = [];
  for (const path of sourceFiles(join(root, "src")).sort()) {
    const source = readFileSync(path, "utf8");
    for (const match of source.matchAll(call)) {
      let i = skip(source, match.index + match[0].length);
      if (source[i] !== '"') continue;
      let format = "";
      while (source[i] === '"') {
        const literal = literalAt(source, i);
        if (!literal) break;
        format += literal.text;
        i = skip(source, literal.end);
      }
      let parts: string[] = [];
      if (source[i] === ",") {
        const rest = argumentsFrom(source, i + 1);
        if (!rest) continue;
        parts = rest;
      } else if (source[i] !== ")") continue;
      const text = textOf(format, parts);
      if (text === undefined) continue;
      const line = source.slice(0, match.index).split("\n").length;
      out.push({ code: MAKERS[match[1] ?? ""] ?? "failed", text, at: `${relative(root, path)}:${line}` });
    }
  }
  return out;
}

/** A key that follows the words of a sentence, so that it stays while the sentence does. */
function keyOf(text: string): string {
  const words = text
    .replace(/\{\{[^}]*\}\}/g, " x ")
    .toLowerCase()
    .normalize("NFKD")
    .replace(/[^a-z0-9]+/g, "_")
    .replace(/^_+|_+$/g, "");
  const key = words.slice(0, 60).replace(/_+$/, "") || "sentence";
  // A key ending in a plural form's name would read as one form of a counted text.
  return /_(zero|one|two|few|many|other)$/.test(key) ? `${key}_text` : key;
}

/** The `refusals` section: for each code, a text for every sentence, under a key made of its words. */
export function refusalTexts(sentences: Sentence[] = nativeSentences()): {
  refusals: Record<string, Record<string, string>>;
} {
  const sections: Record<string, Record<string, string>> = {};
  for (const code of [...new Set(Object.values(MAKERS))].sort()) {
    const texts = [...new Set(sentences.filter((s) => s.code === code).map((s) => s.text))].sort();
    const section: Record<string, string> = {};
    for (const text of texts) {
      let key = keyOf(text);
      for (let n = 2; key in section; n++) key = `${keyOf(text)}_${n}`;
      section[key] = text;
    }
    if (texts.length > 0) sections[code.toLowerCase()] = section;
  }
  return { refusals: sections };
}

export const catalogueText = () => `${JSON.stringify(refusalTexts(), null, 2)}\n`;

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const wanted = catalogueText();
  if (process.argv.includes("--check")) {
    if (readFileSync(CATALOGUE_FILE, "utf8") !== wanted) {
      console.error(
        `${relative(root, CATALOGUE_FILE)} differs from the native sentences: run node tools/refusal-sentences.ts`,
      );
      process.exit(1);
    }
  } else writeFileSync(CATALOGUE_FILE, wanted);
}
