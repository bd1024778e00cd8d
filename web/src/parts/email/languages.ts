import { useMemo } from "react";
import { catalogLanguages } from "@/domain/catalog/languages";
import { languageCodeOf } from "@/domain/email/wording";
import { languageName } from "@/domain/language-name";
import { useSetting } from "@/domain/settings";
import { optionsOf } from "@/ui";

/** The venue's languages as e-mail wording keeps them, "ka" for the catalog's "ka-GE": each once, the base first. */
export function useWordingLanguages(): string[] {
  const tags = useSetting(catalogLanguages);
  return useMemo(() => [...new Set(tags.map(languageCodeOf))], [tags]);
}

/** Those languages to choose from, each by its own name. */
export const languageOptions = (codes: readonly string[]) => optionsOf(codes, languageName);
