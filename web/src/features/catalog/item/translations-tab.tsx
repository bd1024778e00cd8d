import { languageName } from "@/domain/language-name";
import { useT } from "@/i18n";
import { Banner, Field, FormSection } from "@/ui";
import { useEditedLanguages } from "../languages";
import { TranslationArea, TranslationInput } from "../translation-input";
import type { TabProps } from "./item-form";

export function TranslationsTab({ stored, form: { item }, patch }: TabProps) {
  const t = useT("tessaron.catalog");
  const { extras, othersOf } = useEditedLanguages();
  const tags = othersOf(stored?.name, stored?.description);
  return (
    <>
      <Banner tone="neutral">
        <p>{tags.length > 0 ? t("translations_hint") : t("translations_base_only")}</p>
        {extras.length === 0 && <p>{t("translations_module_hint")}</p>}
      </Banner>
      {tags.map((tag) => (
        <FormSection key={tag} title={languageName(tag)}>
          <div className="flex flex-col gap-4">
            <Field label={t("field_name")}>
              <TranslationInput tag={tag} text={item.name} onChange={(name) => patch({ name })} />
            </Field>
            <Field label={t("field_description")}>
              <TranslationArea
                tag={tag}
                text={item.description}
                onChange={(description) => patch({ description })}
              />
            </Field>
          </div>
        </FormSection>
      ))}
    </>
  );
}
