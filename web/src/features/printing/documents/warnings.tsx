// Warnings beside a document's choices, where a printer's character set would change what it prints.

import { currencyMark } from "@/domain/currencies";
import { languageName } from "@/domain/language-name";
import { useSetting } from "@/domain/settings";
import { paperLanguage, venueLocale } from "@/domain/venue/locale";
import { venue } from "@/domain/venue/settings";
import { currentLanguage, fixedT, useT } from "@/i18n";
import { useNative } from "@/native/query";
import { Banner } from "@/ui";
import { type Audience, foldedOn, useAudience } from "./printed-on";

function useReceiptTitle(language: string) {
  return useNative({
    key: ["receipt-title", language],
    read: async () => (await fixedT(language, "receipt"))("title"),
  }).data;
}

/** Which printers cannot print the document's title in the chosen language, and what they print instead. */
export function LanguageWarning({ locale, audience }: { locale: string | undefined; audience: Audience }) {
  const t = useT("tessaron.documents");
  const venueOwn = useSetting(venueLocale);
  const language = audience === "receipt" ? paperLanguage(locale, venueOwn) : (locale ?? currentLanguage());
  const title = useReceiptTitle(language);
  const changed = foldedOn(title ?? "", useAudience(audience));
  if (!title || !changed.length) return null;
  return (
    <Banner tone="warn" className="max-w-md">
      {changed.map(({ printer, rendered }) => (
        <span key={printer.id} className="block">
          {t("language_prints_as", {
            language: languageName(language),
            rendered: rendered ? `“${rendered}”` : t("receipt.nothing_at_all"),
            printer: printer.name,
            encoding: printer.encoding,
          })}
        </span>
      ))}
      <span className="block">{t("language_prints_as_fix")}</span>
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
