// The languages that the editor has a box for.

import { catalogLanguages, catalogTagOf } from "@/domain/catalog/languages";
import { isSameLanguage, type LocalizedText } from "@/domain/localized";
import { useSetting } from "@/domain/settings";
import { useLanguage } from "@/i18n";

export function useEditedLanguages() {
  const screenLanguage = useLanguage();
  const [base = catalogTagOf(screenLanguage), ...extras] = useSetting(catalogLanguages);

  /** A venue with one language still sees the translations that these texts came with. */
  function othersOf(...texts: (LocalizedText | undefined)[]): string[] {
    if (extras.length > 0) return extras;
    const held = [base, ...texts.flatMap((text) => Object.keys(text ?? {}))];
    return held
      .filter((tag, index) => held.findIndex((other) => isSameLanguage(other, tag)) === index)
      .slice(1);
  }
  return { base, extras, othersOf };
}
