// The order in which a line's characters stand on paper, for documents drawn glyph by glyph. A line of Hebrew or
// Arabic is written in the order it is read; on the page it runs from the right, with the Latin words and the
// numbers inside it still reading from the left. This follows the bidirectional algorithm for one line with no
// explicit embeddings, which is what the documents hold.

/** A stretch of a line that reads in one direction, its characters in the order they stand from the left. */
export interface Run {
  text: string;
  rightToLeft: boolean;
}

type Kind = "R" | "L" | "EN" | "N";

const RIGHT_TO_LEFT = /[\u0590-\u08FF\uFB1D-\uFDFF\uFE70-\uFEFF]/u;
const LETTER = /\p{L}/u;
const DIGIT = /\p{Nd}/u;
const NUMBER_SEPARATOR = /[.,:/\-\u2212]/u;
/** Signs that go with a number written beside them: 13 %, 5 €, #4. */
const NUMBER_SIGN = /[%‰°#$€£¥₪₾\u066A]/u;
const MIRRORED: Record<string, string> = {
  "(": ")",
  ")": "(",
  "[": "]",
  "]": "[",
  "{": "}",
  "}": "{",
  "<": ">",
  ">": "<",
  "«": "»",
  "»": "«",
};

export function hasRightToLeft(text: string): boolean {
  return RIGHT_TO_LEFT.test(text);
}

function kindOf(character: string): Kind {
  if (RIGHT_TO_LEFT.test(character)) return "R";
  if (LETTER.test(character)) return "L";
  if (DIGIT.test(character)) return "EN";
  return "N";
}

/** A run's characters in the order they are read: a right-to-left one turned back, its brackets mirrored back. */
export function inReadingOrder(run: Run): string {
  if (!run.rightToLeft) return run.text;
  return [...run.text]
    .reverse()
    .map((character) => MIRRORED[character] ?? character)
    .join("");
}

/** The line's runs from left to right. A line whose first letter reads from the right runs from the right. */
export function visualRuns(text: string): Run[] {
  const characters = [...text];
  const kinds = characters.map(kindOf);
  const fromRight = kinds.find((kind) => kind === "R" || kind === "L") === "R";
  const base: Kind = fromRight ? "R" : "L";

  // A single separator between two digits belongs to the number: 1.80, 2026-12-29.
  kinds.forEach((kind, at) => {
    if (kind === "N" && NUMBER_SEPARATOR.test(characters[at] ?? "") && kinds[at - 1] === "EN")
      if (kinds[at + 1] === "EN") kinds[at] = "EN";
  });
  // A percent or a currency sign beside a number is part of it.
  for (let at = 0; at < kinds.length; at++) {
    if (kinds[at] !== "N" || !NUMBER_SIGN.test(characters[at] ?? "")) continue;
    if (kinds[at - 1] === "EN" || kinds[at + 1] === "EN") kinds[at] = "EN";
  }
  for (let at = kinds.length - 1; at >= 0; at--)
    if (kinds[at] === "N" && NUMBER_SIGN.test(characters[at] ?? "") && kinds[at + 1] === "EN")
      kinds[at] = "EN";
  // A number after a Latin word, or at the start of a line that runs from the left, reads as Latin.
  let strong: Kind = base;
  kinds.forEach((kind, at) => {
    if (kind === "R" || kind === "L") strong = kind;
    else if (kind === "EN" && strong === "L") kinds[at] = "L";
  });
  // Spaces and marks between two stretches of one direction take it, a number counting as right to left;
  // any other takes the line's.
  const sideOf = (kind: Kind | undefined): Kind => (kind === undefined ? base : kind === "EN" ? "R" : kind);
  for (let at = 0; at < kinds.length; ) {
    if (kinds[at] !== "N") {
      at++;
      continue;
    }
    let end = at;
    while (kinds[end] === "N") end++;
    const before = sideOf(kinds[at - 1]);
    const after = sideOf(kinds[end]);
    const side = before === after ? before : base;
    for (let inside = at; inside < end; inside++) kinds[inside] = side === "R" ? "R" : "L";
    at = end;
  }
  const levels = kinds.map((kind) => {
    if (kind === "R") return 1;
    if (kind === "EN") return 2;
    return fromRight ? 2 : 0;
  });

  // Each stretch of a level or above it is turned round, from the highest level down to the first odd one.
  const order = characters.map((_, at) => at);
  for (let level = Math.max(0, ...levels); level >= 1; level--) {
    for (let at = 0; at < order.length; ) {
      if ((levels[order[at] ?? 0] ?? 0) < level) {
        at++;
        continue;
      }
      let end = at;
      while (end < order.length && (levels[order[end] ?? 0] ?? 0) >= level) end++;
      order.splice(at, end - at, ...order.slice(at, end).reverse());
      at = end;
    }
  }

  const runs: Run[] = [];
  for (const at of order) {
    const rightToLeft = (levels[at] ?? 0) % 2 === 1;
    const character = characters[at] ?? "";
    const shown = rightToLeft ? (MIRRORED[character] ?? character) : character;
    const last = runs.at(-1);
    if (last && last.rightToLeft === rightToLeft) last.text += shown;
    else runs.push({ text: shown, rightToLeft });
  }
  return runs;
}
