// Which printers print a document, and what their character sets make of its text.

import { type Printer, printers } from "@/domain/printing/printers";
import { foldPrintText } from "@/domain/printing/text";
import { useSetting } from "@/domain/settings";
import { stations } from "@/domain/stations";

export type Audience = "receipt" | "kitchen" | "report";

/** The printers that print a document: receipt printers, the stations' printers, or report printers. */
export function useAudience(audience: Audience): Printer[] {
  const all = useSetting(printers);
  const named = useSetting(stations).map(({ printerId }) => printerId);
  if (audience === "kitchen") return all.filter(({ id }) => named.includes(id));
  if (audience === "report")
    return all.filter(({ roles }) => roles.includes("report") || roles.includes("receipt"));
  return all.filter(({ roles }) => roles.includes("receipt"));
}

/** What `text` becomes on each printer whose character set changes it. */
export function foldedOn(text: string, on: Printer[]): { printer: Printer; rendered: string }[] {
  return on.flatMap((printer) => {
    const rendered = foldPrintText(text, printer.encoding).trim();
    return rendered === text.trim() ? [] : [{ printer, rendered }];
  });
}

/** What a printer's character set does to the letters of a language. */
export interface LetterLoss {
  printer: Printer;
  /** The sample as it prints. */
  rendered: string;
  /** The letters of the sample that do not print as themselves, each once. */
  lost: string[];
  /** Not one letter of the language's own name survives: a name written in its script prints as a blank. */
  nothing: boolean;
  /** Transliteration would print the language in Latin letters where this set prints nothing of it. */
  latinHelps: boolean;
}

const LETTER = /\p{L}/u;

/**
 * Which of `on` lose letters of a language, and how badly: `name` is what its speakers call it, in its own script,
 * and `words` what its receipts say.
 */
export function letterLoss({ name, words }: { name: string; words: string }, on: Printer[]): LetterLoss[] {
  const sample = `${name} ${words}`;
  const letters = [...new Set([...sample].filter((character) => LETTER.test(character)))];
  return on.flatMap((printer) => {
    const lost = letters.filter((letter) => foldPrintText(letter, printer.encoding) !== letter);
    if (!lost.length) return [];
    const rendered = foldPrintText(sample, printer.encoding);
    const nothing = !LETTER.test(foldPrintText(name, printer.encoding));
    const latinHelps = nothing && LETTER.test(foldPrintText(name, "translit"));
    return [{ printer, rendered, lost, nothing, latinHelps }];
  });
}
