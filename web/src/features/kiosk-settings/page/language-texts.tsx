import { catalogLanguages } from "@/domain/catalog/languages";
import { languageName } from "@/domain/language-name";
import { useSetting } from "@/domain/settings";
import { usePageAccess } from "@/domain/settings-page";
import { Field, Input } from "@/ui";
import type { Texts } from "../settings";

/** A text for the guests in each of the catalog's languages, each under its language's name. */
export function LanguageTexts({
  texts,
  limit,
  onChange,
}: {
  texts: Texts;
  /** The most characters one language's text may hold. */
  limit: number;
  onChange(texts: Texts): void;
}) {
  const languages = useSetting(catalogLanguages);
  const { viewOnly } = usePageAccess();
  return languages.map((tag) => (
    <Field key={tag} label={languageName(tag)}>
      <Input
        limit={limit}
        disabled={viewOnly}
        value={texts[tag] ?? ""}
        onValueChange={(text) => onChange({ ...texts, [tag]: text })}
      />
    </Field>
  ));
}
