// A customer's name in a script the staff may not read, also in Latin letters.

import anyAscii from "any-ascii";

/** Marks that stand for a soft sign or a glottal stop in a transliteration; kept only where the name has them. */
const APOSTROPHES = ["`", "'", "ʻ", "ʼ"];

const NON_LATIN_LETTER = /(?!\p{Script=Latin})\p{L}/u;

/** "Mariya Ivanova" for "Мария Иванова"; nothing for a name in Latin letters, or when nothing is left. */
export function latinName(name: string): string | undefined {
  if (!NON_LATIN_LETTER.test(name)) return undefined;
  let latin = anyAscii(name);
  for (const mark of APOSTROPHES) if (!name.includes(mark)) latin = latin.replaceAll(mark, "");
  latin = latin.replace(/\s+/g, " ").trim();
  return latin === "" || latin === name ? undefined : latin;
}
