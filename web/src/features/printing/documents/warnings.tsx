// Warnings beside a document's choices, where a printer's character set would change what it prints.

import { currencyMark } from "@/domain/currencies";
import { languageName } from "@/domain/language-name";
import { foldPrintText } from "@/domain/printing/text";
import { useSetting } from "@/domain/settings";
import { paperLanguage, venueLocale } from "@/domain/venue/locale";
import { venue } from "@/domain/venue/settings";
import { currentLanguage, fixedT, LANGUAGES, useT } from "@/i18n";
import { useNative } from "@/native/query";
import { Banner } from "@/ui";
import { type Audience, foldedOn, letterLoss, useAudience } from "./printed-on";

/** The language's own words that a receipt prints: its name, and its receipt texts where it has them. */
function useLanguageSample(language: string) {
  return useNative({
    key: ["receipt-sample-words", language],
    read: async () => {
      const texts = await fixedT(language, "receipt");
      const name = LANGUAGES.find(({ code }) => code === language)?.name ?? "";
      return { title: texts("title"), name, words: SAMPLE_KEYS.map((key) => texts(key)).join(" ") };
    },
  }).data;
}

const SAMPLE_KEYS = ["title", "total", "change", "thank_you", "refund_title", "return_title"];

/**
 * Which printers cannot print the document's language as it is written, said before the first receipt: what its
 * title becomes, the letters that go, and the character set that would carry them.
 */
export function LanguageWarning({
  locale,
  audience,
  followsVenue,
}: {
  locale: string | undefined;
  audience: Audience;
  /** Unset, the document prints in the venue's language; else in the device's. */
  followsVenue: boolean;
}) {
  const t = useT("tessaron.documents");
  const venueOwn = useSetting(venueLocale);
  const language = followsVenue ? paperLanguage(locale, venueOwn) : (locale ?? currentLanguage());
  const sample = useLanguageSample(language);
  const losses = letterLoss(sample ?? { name: "", words: "" }, useAudience(audience));
  if (!sample || !losses.length) return null;
  const name = languageName(language);
  return (
    <Banner tone="warn" className="max-w-md">
      {losses.map(({ printer, lost, nothing, latinHelps }) => {
        const rendered = foldPrintText(sample.title, printer.encoding);
        const where = { language: name, printer: printer.name, encoding: printer.encoding };
        return (
          <span key={printer.id} className="block space-y-1">
            <span className="block">
              {nothing && t("language_prints_nothing", where)}
              {!nothing &&
                rendered !== sample.title.trim() &&
                t("language_prints_as", {
                  ...where,
                  rendered: rendered ? `“${rendered}”` : t("receipt.nothing_at_all"),
                })}
            </span>
            {!nothing && (
              <span className="block">
                {t("language_loses", { language: name, letters: lost.join(" ") })}
              </span>
            )}
            {printer.encoding !== "utf8" && <span className="block">{t("language_try_utf8", where)}</span>}
            {latinHelps && <span className="block">{t("language_try_translit", where)}</span>}
          </span>
        );
      })}
      <span className="mt-1 block">{t("language_prints_as_fix")}</span>
    </Banner>
  );
}

/** Which receipt printers fold the currency's mark into something else. */
export function MarkWarning() {
  const t = useT("tessaron.documents");
  const currency = useSetting(venue.currency);
  const mark = useSetting(venueLocale).currency?.mark ?? currencyMark(currency);
  const changed = foldedOn(mark, useAudience("receipt"));
  if (!changed.length) return null;
  return (
    <Banner tone="warn" className="max-w-md">
      {changed.map(({ printer, rendered }) => (
        <span key={printer.id} className="block">
          {t("mark_prints_as", {
            mark,
            rendered: rendered ? `“${rendered}”` : t("receipt.nothing_at_all"),
            printer: printer.name,
            encoding: printer.encoding,
          })}
        </span>
      ))}
      <span className="block">{t("use_code_instead", { currency })}</span>
    </Banner>
  );
}
