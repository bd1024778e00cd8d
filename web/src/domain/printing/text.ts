// Text on its way to a receipt printer. The native side sends a text line's bytes unchanged, so a control
// character in a guest's note or an item's name would reach the printer as a command: every text of a document
// is folded here first, into what the printer's character set can show.

import type { PrintOp } from "@/native/bindings.gen";
import type { Encoding } from "./printers";

// Tab, line feed and carriage return stay until white space is collapsed, so that they part words.
// biome-ignore lint/suspicious/noControlCharactersInRegex: these are the characters that are removed
const CONTROLS = /[\u0000-\u0008\u000B\u000C\u000E-\u001F\u007F]/gu;
// biome-ignore lint/suspicious/noControlCharactersInRegex: every C0 control and DEL
const ALL_CONTROLS = /[\u0000-\u001F\u007F]/gu;
const COMBINING_MARKS = /[\u0300-\u036F]/gu;
const OUTSIDE_ASCII = /[^\u0020-\u007E]/gu;
const WHITE_SPACE = /\s+/gu;

/** Lower-case letters as listed; a capital maps to the same text with its first letter capitalised. */
function letters(entries: string): Map<string, string> {
  const table = new Map<string, string>();
  for (const entry of entries.split(" ")) {
    const [letter = "", latin = ""] = entry.split("=");
    table.set(letter, latin === "-" ? "" : latin);
  }
  for (const [letter, latin] of [...table]) {
    const capital = letter.toUpperCase();
    if (capital !== letter && [...capital].length === 1 && !table.has(capital))
      table.set(capital, latin.charAt(0).toUpperCase() + latin.slice(1));
  }
  return table;
}

const SCRIPTS = letters(
  [
    // Georgian
    "ა=a ბ=b გ=g დ=d ე=e ვ=v ზ=z თ=t ი=i კ=k ლ=l მ=m ნ=n ო=o პ=p ჟ=zh რ=r ს=s ტ=t უ=u ფ=p ქ=k ღ=gh ყ=q",
    "შ=sh ჩ=ch ც=ts ძ=dz წ=ts ჭ=ch ხ=kh ჯ=j ჰ=h",
    // Cyrillic
    "а=a б=b в=v г=g ґ=g д=d е=e є=ye ё=yo ж=zh з=z и=i і=i ї=yi й=y к=k л=l м=m н=n о=o п=p р=r с=s т=t",
    "у=u ў=u ф=f х=kh ц=ts ч=ch ш=sh щ=shch ъ=- ы=y ь=- э=e ю=yu я=ya ђ=dj ј=j љ=lj њ=nj ћ=c џ=dz ѕ=dz",
    // Greek
    "α=a β=v γ=g δ=d ε=e ζ=z η=i θ=th ι=i κ=k λ=l μ=m ν=n ξ=x ο=o π=p ρ=r σ=s ς=s τ=t υ=y φ=f χ=ch ψ=ps",
    "ω=o ά=a έ=e ή=i ί=i ό=o ύ=y ώ=o ϊ=i ϋ=y ΐ=i ΰ=y",
    // Armenian
    "ա=a բ=b գ=g դ=d ե=e զ=z է=e ը=y թ=t ժ=zh ի=i լ=l խ=kh ծ=ts կ=k հ=h ձ=dz ղ=gh ճ=ch մ=m յ=y ն=n շ=sh",
    "ո=o չ=ch պ=p ջ=j ռ=r ս=s վ=v տ=t ր=r ց=ts ւ=w փ=p ք=k օ=o ֆ=f և=ev",
    // Hebrew
    "א=- ב=b ג=g ד=d ה=h ו=v ז=z ח=ch ט=t י=y כ=k ך=k ל=l מ=m ם=m נ=n ן=n ס=s ע=- פ=p ף=f צ=ts ץ=ts ק=k",
    "ר=r ש=sh ת=t",
  ].join(" "),
);

const GREEK_PAIRS: [RegExp, string][] = [
  [/ου|ού/gu, "ou"],
  [/Ου|Ού/gu, "Ou"],
  [/ΟΥ/gu, "OU"],
  [/αυ|αύ/gu, "av"],
  [/Αυ|Αύ/gu, "Av"],
  [/ΑΥ/gu, "AV"],
  [/ευ|εύ/gu, "ev"],
  [/Ευ|Εύ/gu, "Ev"],
  [/ΕΥ/gu, "EV"],
];

const CP852_FOLDS = (() => {
  const table = new Map<string, string>();
  const folds: [string, string][] = [
    ["ąáàâäãåā", "a"],
    ["ćč", "c"],
    ["ęéèêëěē", "e"],
    ["łľĺļ", "l"],
    ["ńñņ", "n"],
    ["óöôòõøő", "o"],
    ["śš", "s"],
    ["źżž", "z"],
    ["íìîïī", "i"],
    ["úùûüůűū", "u"],
    ["ý", "y"],
    ["ř", "r"],
    ["ŕ", "r"],
    ["ď", "d"],
    ["ť", "t"],
    ["ģ", "g"],
    ["ķ", "k"],
  ];
  for (const [accented, plain] of folds) {
    for (const letter of accented) {
      table.set(letter, plain);
      table.set(letter.toUpperCase(), plain.toUpperCase());
    }
  }
  table.set("ÿ", "y");
  table.set("ß", "ss");
  return table;
})();

function asUtf8(text: string): string {
  return text.replace(CONTROLS, "").replace(WHITE_SPACE, " ").trim();
}

function asAscii(text: string): string {
  // White space is collapsed before the rest goes, so that a line break or a no-break space still parts words.
  return text
    .normalize("NFD")
    .replace(COMBINING_MARKS, "")
    .replace(WHITE_SPACE, " ")
    .replace(OUTSIDE_ASCII, "")
    .replace(WHITE_SPACE, " ")
    .trim();
}

/** The characters of code page 852 above ASCII, which the printer prints once the job has chosen that page. */
const CP852_HIGH_HALF = new Set(
  "ÇüéâäůćçłëŐőîŹÄĆÉĹĺôöĽľŚśÖÜŤťŁ×čáíóúĄąŽžĘę¬źČş«»ÁÂĚŞŻżĂă¤đĐĎËďŇÍÎěŢŮÓßÔŃńňŠšŔÚŕŰýÝţ´˝˛ˇ˘§÷¸°¨˙űŘř",
);

function asCp852(text: string, onUnmapped?: (character: string) => void): string {
  let folded = "";
  for (const character of text) {
    if (character <= "\u007F" || CP852_HIGH_HALF.has(character)) {
      folded += character;
      continue;
    }
    const plain = CP852_FOLDS.get(character);
    if (plain !== undefined) folded += plain;
    else {
      onUnmapped?.(character);
      folded += "?";
    }
  }
  return asUtf8(folded);
}

function transliterated(text: string): string {
  let paired = text;
  for (const [pair, latin] of GREEK_PAIRS) paired = paired.replace(pair, latin);
  let latin = "";
  for (const character of paired) latin += SCRIPTS.get(character) ?? character;
  return latin;
}

/**
 * A text of a document as the printer of this character set can show it, on one line: no control character
 * survives, runs of white space become one blank and the ends are trimmed. Under "cp852" a letter that the code
 * page lacks is written without its accent where it has one, and any other character is reported and printed as
 * "?".
 */
export function foldPrintText(
  text: string,
  encoding: Encoding | string,
  onUnmapped?: (character: string) => void,
): string {
  if (!text) return "";
  switch (encoding) {
    case "utf8":
      return asUtf8(text);
    case "cp852":
      return asCp852(text, onUnmapped);
    case "translit":
    case "translit-ka":
      return asAscii(transliterated(text));
    default:
      return asAscii(text);
  }
}

/**
 * A laid-out document as print operations: a text line for each of its lines, then the feed before the cut.
 * Control characters are dropped here as well, so that whatever composed the text, it prints as text.
 */
export function textToPrintOps(text: string, cutFeedLines = 4): PrintOp[] {
  const lines = text
    .split("\n")
    .map((line): PrintOp => ({ op: "text", text: line.replace(ALL_CONTROLS, "") }));
  return [...lines, { op: "feed", lines: cutFeedLines }, { op: "cut" }];
}
