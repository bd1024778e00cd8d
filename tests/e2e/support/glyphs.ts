// Whether every letter that a screen shows is drawn from a font that has it, in a browser or the real window.

import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { LANGUAGES } from "@/i18n/languages";
import { ROOT } from "./host.ts";

interface Script {
  script: string;
  /** The language that the screen is shown in while the script is tried. */
  language: string;
  /** Every language written in it, whose texts' letters are all tried. */
  languages: readonly string[];
  /** Letters and signs that a venue may type or its prices show beyond those of the texts. */
  sample: string;
}

const BESIDE_LATIN: readonly Script[] = [
  {
    script: "Cyrillic",
    language: "ru",
    languages: ["ru", "uk", "mk"],
    sample:
      "Счёт, чаевые, возврат, стол, гость, НДС. Українська: їжа, ґанок, є. Македонски: ѓ ќ ѕ џ љ њ ј. ₽ ₴",
  },
  {
    script: "Greek",
    language: "el",
    languages: ["el"],
    sample: "Λογαριασμός, φιλοδώρημα, επιστροφή, τραπέζι, ΦΠΑ, ΐ ΰ ς",
  },
  {
    script: "Georgian",
    language: "ka",
    languages: ["ka"],
    sample: "ანგარიში, ჩაის ფული, დაბრუნება, მაგიდა, სტუმარი, დღგ ₾",
  },
  {
    script: "Armenian",
    language: "hy",
    languages: ["hy"],
    sample: "Հաշիվ, թեյավճար, վերադարձ, սեղան, հյուր, ԱԱՀ ֏",
  },
  {
    script: "Arabic",
    language: "ar",
    languages: ["ar"],
    sample: "الفاتورة، البقشيش، استرداد، طاولة، ضيف، ضريبة القيمة المضافة ٠١٢٣٤٥٦٧٨٩ ؟ ٪ د.إ",
  },
  { script: "Hebrew", language: "he", languages: ["he"], sample: "חשבון, טיפ, החזר, שולחן, אורח, מע״מ ₪" },
];

export const SCRIPTS: readonly Script[] = [
  {
    script: "Latin with Vietnamese marks",
    language: "vi",
    // Every language that no other script claims.
    languages: LANGUAGES.map(({ code }) => code).filter(
      (code) => !BESIDE_LATIN.some(({ languages }) => languages.includes(code)),
    ),
    sample:
      "Hóa đơn, tiền boa, hoàn tiền, bàn, khách, thuế GTGT, mang đi, giao hàng. " +
      "ả ạ ấ ầ ẩ ẫ ậ ắ ằ ẳ ẵ ặ ẻ ẽ ẹ ế ề ể ễ ệ ỉ ị ỏ ọ ố ồ ổ ỗ ộ ớ ờ ở ỡ ợ ủ ụ ứ ừ ử ữ ự ỳ ỷ ỹ ỵ Ơ Ư Đ ₫",
  },
  ...BESIDE_LATIN,
];

const LOCALES = join(ROOT, "web/src/i18n/locales");

/** Every letter that a language's texts use, after what its speakers call it. */
function lettersOf(code: string): string {
  const folder = join(LOCALES, code);
  const texts = readdirSync(folder)
    .filter((file) => file.endsWith(".json"))
    .map((file) => readFileSync(join(folder, file), "utf8"))
    .join("");
  // Letters, marks, digits and signs; what is only the files' own punctuation ({, ", :) is there anyway.
  const letters = [...new Set(texts.match(/[\p{L}\p{M}\p{N}\p{S}]/gu))].join("");
  return `${LANGUAGES.find((language) => language.code === code)?.name ?? ""} ${letters}`;
}

/** What is put on the screen to try a script: its sample, and the letters of each of its languages in that one. */
export function samplesOf({ language, languages, sample }: Script): { language: string; text: string }[] {
  return [
    { language, text: sample },
    ...languages.map((code) => ({ language: code, text: lettersOf(code) })),
  ];
}

/**
 * Runs in the page: puts `samples` into its main part, in the screen's regular and bold faces, then draws every
 * letter of the page on a canvas in the font that its element asks for and answers those that come out as the
 * font's missing-glyph box, which is what a letter that no font has is drawn as. Letters are told apart from the
 * box by their pixels, against the box that two unassigned code points draw.
 */
export async function missingGlyphs(samples: { language: string; text: string }[]): Promise<string[]> {
  const place = document.querySelector("main") ?? document.body;
  for (const { language, text } of samples)
    for (const weight of ["400", "700"]) {
      const line = document.createElement("p");
      line.lang = language;
      line.dir = "auto";
      line.style.fontWeight = weight;
      line.textContent = text;
      place.append(line);
    }

  const byFont = new Map<string, Set<string>>();
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const element = node.parentElement;
    if (!element || ["SCRIPT", "STYLE", "NOSCRIPT", "TEMPLATE"].includes(element.tagName)) continue;
    const style = getComputedStyle(element);
    const font = `${style.fontStyle} ${style.fontWeight} 40px ${style.fontFamily}`;
    const letters = byFont.get(font) ?? new Set<string>();
    for (const letter of node.textContent ?? "")
      if (/[\p{L}\p{M}\p{N}\p{S}\p{P}]/u.test(letter)) letters.add(letter);
    byFont.set(font, letters);
  }

  const SIZE = 72;
  const canvas = document.createElement("canvas");
  canvas.width = SIZE;
  canvas.height = SIZE;
  const pen = canvas.getContext("2d", { willReadFrequently: true });
  if (!pen) return ["no canvas to draw on"];
  const drawn = (font: string, letter: string) => {
    pen.font = font;
    pen.clearRect(0, 0, SIZE, SIZE);
    pen.fillText(letter, 12, 50);
    let hash = 2166136261;
    for (const value of pen.getImageData(0, 0, SIZE, SIZE).data) hash = Math.imul(hash ^ value, 16777619);
    return hash;
  };

  const missing: string[] = [];
  for (const [font, letters] of byFont) {
    await document.fonts.load(font, [...letters].join(""));
    const boxes = new Set(["\u0378", "\u0379"].map((unassigned) => drawn(font, unassigned)));
    if (boxes.size !== 1) return [`the missing-glyph box of ${font} is not one box`];
    const [box] = boxes;
    for (const letter of letters)
      if (drawn(font, letter) === box)
        missing.push(`${letter} (U+${letter.codePointAt(0)?.toString(16).toUpperCase()}) in ${font}`);
  }
  return missing;
}
