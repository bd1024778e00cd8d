// The native side's refusals in the screen's language. The wire carries the English sentence, which peers and the
// offline buffer keep as it is; a screen looks it up among the sentences of `locales/en/refusals.json`, which are
// read out of the native source, and shows that text in its own language with the varying parts put back. A sentence
// is translated only as a whole: where a part would carry words that are not among the list (a system's own message,
// "not a database"), the sentence is not that pattern, and what is none of the list is never set into a translated one.

import { t } from "./catalogue";
import english from "./locales/en/refusals.json";

type Sections = Record<string, Record<string, string>>;

const PART = /\{\{(\w+)\}\}/g;

interface Pattern {
  key: string;
  match: RegExp;
  names: string[];
  /** The parts that the sentence sets in quotes, which carry what someone typed, as it was typed. */
  quoted: Set<string>;
  /** How much of the sentence is its own words: the more, the surer a match. */
  fixed: number;
}

const literally = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");

/** What a part matches: any text, but a word that a screen has a text for is one token, which keeps it apart from a
 * phrase beside it ("give Barista" from "order.refund"). Before the first piece, nothing. */
const groupOf = (name: string | undefined) =>
  name === undefined ? "" : screenWordsOf(name) ? "(\\S+?)" : "([\\s\\S]+?)";

function patternOf(key: string, text: string): Pattern {
  const names = [...text.matchAll(PART)].map((found) => found[1] ?? "");
  const pieces = text.split(PART).filter((_, index) => index % 2 === 0);
  return {
    key,
    match: new RegExp(
      `^${pieces.map((piece, index) => groupOf(names[index - 1]) + literally(piece)).join("")}$`,
    ),
    names,
    quoted: new Set([...text.matchAll(/["'`“]\{\{(\w+)\}\}["'`”]/g)].map((found) => found[1] ?? "")),
    fixed: pieces.join("").length,
  };
}

const EVERY_CODE = "*";

/**
 * The screens' own texts for the words that some parts carry, by the part's name: a permission as the wire names it
 * ("devices.write") goes by the name that the roles screen gives it, and a status by the word its screen shows.
 */
const SCREEN_WORDS: Record<string, { word: RegExp; key: (word: string) => string }> = {
  permission: { word: /^[a-z_]+\.[a-z_]+$/, key: (id) => `tessaron.roles.permission.${id}` },
  orderStatus: { word: /^[a-z_]+$/, key: (word) => `tessaron.status.${word}` },
  lineStatus: { word: /^[a-z_]+$/, key: (word) => `tessaron.line_status.${word}` },
  orderKind: { word: /^[a-z_]+$/, key: (word) => `tessaron.order_type.${word}` },
  reservationStatus: { word: /^[a-z_]+$/, key: (word) => `tessaron.reservations.status_${word}` },
  externalOrderStatus: { word: /^[a-z_]+$/, key: (word) => `tessaron.order_board.state_${word}` },
  b2bStatus: { word: /^[a-z_]+$/, key: (word) => `tessaron.b2b.status_${word}` },
  emailStatus: { word: /^[a-z_]+$/, key: (word) => `tessaron.email.status_${word}` },
  ticketState: { word: /^[a-z_]+$/, key: (word) => `tessaron.kds.state_${word}` },
};

/** The screen's words for a part, which may be the second of its kind in a sentence ("ticketState2"). */
const screenWordsOf = (name: string) => SCREEN_WORDS[name.replace(/\d+$/, "")];

const surestFirst = (patterns: Pattern[]) => patterns.sort((a, b) => b.fixed - a.fixed);

/** The sentences of each code, and of all of them under "*", the surest first. */
export function patternsOf(sections: Sections): Map<string, Pattern[]> {
  const out = new Map<string, Pattern[]>();
  for (const [code, texts] of Object.entries(sections))
    out.set(
      code,
      surestFirst(Object.entries(texts).map(([key, text]) => patternOf(`refusals.${code}.${key}`, text))),
    );
  out.set(EVERY_CODE, surestFirst([...out.values()].flat()));
  return out;
}

/** The sections that list the phrases a part of their name can be ("revoking a device" for `doing`). */
const PHRASE_SECTIONS = new Set([
  "act",
  "claims",
  "doing",
  "done",
  "granting",
  "noun",
  "rule",
  "step",
  "what",
]);

/** Parts that carry a name of the venue's own or a place on the disk, which may be several words of any kind. */
const OWN_NAMES = new Set(
  "name label shown brand role productName holder whom queueName platform product path file filename folder directory root url".split(
    " ",
  ),
);

/**
 * Whether a part that is none of the list's sentences may stand in the translated one as it came: a name of the
 * venue's own, something typed, or one token (a number, an identifier, a host). Words of a system's message ("not a
 * database", "Connection refused") are not; nor, for a part that names one of a list's phrases, anything else.
 */
function standsAsItCame(pattern: Pattern, name: string, part: string): boolean {
  const kind = name.replace(/\d+$/, "");
  if (PHRASE_SECTIONS.has(kind)) return false;
  if (pattern.quoted.has(name) || OWN_NAMES.has(kind)) return true;
  return !/\s/.test(part);
}

export type Lookup = (key: string, values: Record<string, unknown>) => string;

/** The native sentences that a refusal can be, by code, the surest first. */
const PATTERNS = patternsOf(english.refusals as Sections);

/** A wire code ("NOT_FOUND", "failed") as the name of its part of the section. */
const sectionOf = (code: string | undefined) => code?.toLowerCase();

/**
 * The text of a native sentence in the language `lookup` reads, or nothing where it is none of the list. A varying
 * part that is itself one of the sentences is translated too, as a failure that carries its cause, and so is one of
 * the phrases that the list gives for a part ("revoking a device" for `doing`), or a word that a screen has its own
 * text for (`SCREEN_WORDS`); any other part stands only where it is a value (`standsAsItCame`).
 */
export function knownSentence(
  sentence: string,
  code: string | undefined,
  lookup: Lookup,
  patterns: Map<string, Pattern[]> = PATTERNS,
  depth = 0,
): string | undefined {
  const own = patterns.get(sectionOf(code) ?? EVERY_CODE);
  for (const pattern of own ?? patterns.get(EVERY_CODE) ?? []) {
    const found = sentence.match(pattern.match);
    if (!found) continue;
    const values: Record<string, unknown> = {};
    const whole = pattern.names.every((name, index) => {
      const part = found[index + 1] ?? "";
      const translated = depth < 2 ? knownSentence(part, undefined, lookup, patterns, depth + 1) : undefined;
      const screen = screenWordsOf(name);
      if (translated !== undefined) values[name] = translated;
      else if (screen?.word.test(part)) values[name] = lookup(screen.key(part), { defaultValue: part });
      else if (standsAsItCame(pattern, name, part)) values[name] = part;
      else return false;
      return true;
    });
    if (whole) return lookup(pattern.key, { ...values, defaultValue: sentence });
  }
  // A failure may carry a rejection that a peer sent on: look there before giving up.
  return code === "failed" ? knownSentence(sentence, undefined, lookup, patterns, depth) : undefined;
}

/** A native sentence in the language `lookup` reads, or as it came, whole, where it is none of the list. */
export function translateSentence(
  sentence: string,
  code: string | undefined,
  lookup: Lookup,
  patterns: Map<string, Pattern[]> = PATTERNS,
): string {
  return knownSentence(sentence, code, lookup, patterns) ?? sentence;
}

/** A native refusal or failure in the screen's language, where it is one of the list; nothing otherwise. */
export function knownRefusalText(sentence: string, code: string | undefined): string | undefined {
  return knownSentence(sentence, code, (key, values) => t(key, values));
}

/**
 * A native refusal or failure in the screen's language; `code` is the rejection's code, or "failed". A sentence that is
 * none of the list comes whole as it came, never in part translated.
 */
export function refusalText(sentence: string, code: string | undefined): string {
  return translateSentence(sentence, code, (key, values) => t(key, values));
}

/** Whether a sentence is one with which the native side says that something failed, as against another's words. */
export function isFailureSentence(sentence: string): boolean {
  return (PATTERNS.get("failed") ?? []).some((pattern) => pattern.match.test(sentence));
}
