import { describe, expect, it } from "vitest";
import { applyLanguage, currentLocale, t } from "@/i18n";
import { quantityText } from "./measures";
import { moneyFormat } from "./money";
import { formatMoney } from "./money-format";

// A count inside a text, a quantity, a price and the day the clock shows, as each language writes them. The figures
// of an amount and the decimal mark of a quantity are the venue's (its money format), so they do not change with
// the language; the words, the grouping of a count and the calendar's words do, and a page that runs right to left
// isolates an amount so that its mark and sign stay where they are. A language that arrives adds its row.

const languages = Object.keys(import.meta.glob("../i18n/locales/*/printing.json")).map(
  (path) => path.split("/")[3] ?? "",
);

/** 1,234 guests, one guest, 2.5 kg, a price of $1,234.50, and Tuesday 29 December 2026. */
const PINNED: Record<string, [string, string, string, string, string]> = {
  ar: ["1,234 ضيفًا", "ضيف واحد", "2.5 كغ", "\u2066$1,234.50\u2069", "الثلاثاء، 29 ديسمبر"],
  cs: ["1\u00a0234 hostů", "1 host", "2.5 kg", "$1,234.50", "úterý 29. 12."],
  da: ["1.234 gæster", "1 gæst", "2.5 kg", "$1,234.50", "tirsdag 29. dec."],
  de: ["1.234 Gäste", "1 Gast", "2.5 kg", "$1,234.50", "Dienstag, 29. Dez."],
  el: ["1.234 άτομα", "1 άτομο", "2.5 kg", "$1,234.50", "Τρίτη 29 Δεκ"],
  en: ["1,234 guests", "1 guest", "2.5 kg", "$1,234.50", "Tuesday, Dec 29"],
  es: ["1234 comensales", "1 comensal", "2.5 kg", "$1,234.50", "martes, 29 dic"],
  et: ["1234 külalist", "1 külaline", "2.5 kg", "$1,234.50", "teisipäev, 29. dets"],
  fi: ["1\u00a0234 henkilöä", "1 henkilö", "2.5 kg", "$1,234.50", "tiistai 29.12."],
  fr: ["1\u202f234 couverts", "1 couvert", "2.5 kg", "$1,234.50", "mardi 29 déc."],
  he: ["1,234 סועדים", "סועד אחד", '2.5 ק"ג', "\u2066$1,234.50\u2069", "יום שלישי, 29 בדצמ׳"],
  hr: ["1.234 gosta", "1 gost", "2.5 kg", "$1,234.50", "utorak, 29. pro"],
  hy: ["1234 հյուր", "1 հյուր", "2.5 կգ", "$1,234.50", "դեկ 29, երեքշաբթի"],
  id: ["1.234 tamu", "1 tamu", "2.5 kg", "$1,234.50", "Selasa, 29 Des"],
  it: ["1234 coperti", "1 coperto", "2.5 kg", "$1,234.50", "martedì 29 dic"],
  ka: ["1234 სტუმარი", "1 სტუმარი", "2.5 კგ", "$1,234.50", "სამშაბათი, 29 დეკ"],
  mk: ["1.234 гости", "1 гостин", "2.5 kg", "$1,234.50", "вторник, 29 дек."],
  ms: ["1,234 tetamu", "1 tetamu", "2.5 kg", "$1,234.50", "Selasa, 29 Dis"],
  nl: ["1.234 gasten", "1 gast", "2.5 kg", "$1,234.50", "dinsdag 29 dec"],
  no: ["1\u00a0234 gjester", "1 gjest", "2.5 kg", "$1,234.50", "tirsdag 29. des."],
  pl: ["1234 gości", "1 gość", "2.5 kg", "$1,234.50", "wtorek, 29 gru"],
  pt: ["1234 pessoas", "1 pessoa", "2.5 kg", "$1,234.50", "terça-feira, 29/12"],
  ro: ["1.234 de persoane", "1 persoană", "2.5 kg", "$1,234.50", "marți, 29 dec."],
  ru: ["1\u00a0234 гостя", "1 гость", "2.5 кг", "$1,234.50", "вторник, 29 дек."],
  sk: ["1\u00a0234 hostí", "1 hosť", "2.5 kg", "$1,234.50", "utorok 29. 12."],
  sl: ["1234 gostov", "1 gost", "2.5 kg", "$1,234.50", "torek, 29. dec."],
  sv: ["1\u00a0234 gäster", "1 gäst", "2.5 kg", "$1,234.50", "tisdag 29 dec."],
  sw: ["Wageni 1,234", "Mgeni 1", "2.5 kg", "$1,234.50", "Jumanne, 29 Des"],
  uk: ["1\u00a0234 гості", "1 гість", "2.5 кг", "$1,234.50", "вівторок, 29 груд."],
  vi: ["1.234 khách", "1 khách", "2.5 kg", "$1,234.50", "Thứ Ba, 29 thg 12"],
};

describe("the formats of each language", () => {
  it("are pinned for every language with texts", () => {
    expect(languages.filter((language) => !(language in PINNED))).toEqual([]);
  });

  it.each(languages.filter((language) => language in PINNED))("%s", async (language) => {
    await applyLanguage(language);
    const day = new Date(Date.UTC(2026, 11, 29, 12)).toLocaleDateString(currentLocale(), {
      weekday: "long",
      day: "numeric",
      month: "short",
      timeZone: "UTC",
    });
    expect([
      t("tessaron.order.guests_n", { count: 1234 }),
      t("tessaron.order.guests_n", { count: 1 }),
      quantityText(2500, "kg"),
      formatMoney(123450, moneyFormat()),
      day,
    ]).toEqual(PINNED[language]);
  });
});
