import { X } from "lucide-react";
import { useMemo } from "react";
import { useManaged } from "@/domain/backoffice/connection";
import {
  catalogLanguages,
  catalogTagOf,
  OFFERED_LANGUAGE_TAGS,
  writeCatalogLanguages,
} from "@/domain/catalog/languages";
import { emptyCatalog, readOwnCatalog } from "@/domain/catalog/own";
import { useCatalog } from "@/domain/catalog/published";
import type { CatalogDocument } from "@/domain/catalog/types";
import { languageName } from "@/domain/language-name";
import { isSameLanguage } from "@/domain/localized";
import { useSetting, useSettingsStore } from "@/domain/settings";
import { useDraft, usePageTab } from "@/domain/settings-page";
import { useLanguage, useT } from "@/i18n";
import { saveAndPublishCatalog } from "@/services/backoffice/publish";
import {
  Combobox,
  FormRow,
  FormSection,
  IconButton,
  ListRow,
  LoadingState,
  Section,
  Tabs,
  toast,
} from "@/ui";
import { LANGUAGES_FIELDS } from "./fields";
import { type TranslationEdits, withTranslations } from "./translation-rows";
import { TranslationsTable } from "./translations-table";

const NO_EDITS: TranslationEdits = {};

const optionOf = (tag: string) => ({ value: tag, label: `${languageName(tag)} (${tag})` });

const inOtherLanguages = (tags: readonly string[], than: readonly string[]) =>
  tags.filter((tag) => !than.some((other) => isSameLanguage(tag, other)));

function LanguageSetup({ languages, onChange }: { languages: string[]; onChange(tags: string[]): void }) {
  const t = useT("tessaron.languages");
  const screenTag = catalogTagOf(useLanguage());
  const [base = screenTag, ...others] = languages;
  const listed = [base, ...others];

  return (
    <>
      <FormSection>
        <FormRow label={t("base")} hint={t("base_hint")}>
          <Combobox
            className="w-64"
            options={[base, ...inOtherLanguages(OFFERED_LANGUAGE_TAGS, [base])].map(optionOf)}
            value={base}
            onChange={(tag) => onChange([tag, ...inOtherLanguages(others, [tag])])}
          />
        </FormRow>
      </FormSection>
      <FormSection title={t("others")} description={t("others_hint")}>
        {others.length === 0 && <p className="text-caption text-fg-muted">{t("none_yet")}</p>}
        {others.map((tag) => (
          <ListRow
            key={tag}
            title={languageName(tag)}
            description={tag}
            trailing={
              <IconButton
                icon={X}
                label={t("remove", { language: languageName(tag) })}
                onClick={() => onChange(inOtherLanguages(listed, [tag]))}
              />
            }
          />
        ))}
        <FormRow label={t("add")}>
          <Combobox
            className="w-64"
            options={inOtherLanguages(OFFERED_LANGUAGE_TAGS, listed).map(optionOf)}
            value={undefined}
            onChange={(tag) => onChange([...listed, tag])}
          />
        </FormRow>
      </FormSection>
    </>
  );
}

/** The venue's own catalog or, under a back office, the one that it serves. */
function useTranslatedCatalog(managed: boolean | undefined): CatalogDocument | undefined {
  const settings = useSettingsStore();
  const served = useCatalog().data?.brands;
  // biome-ignore lint/correctness/useExhaustiveDependencies: the own catalog is one of the settings
  const own = useMemo(() => readOwnCatalog() ?? emptyCatalog(), [settings]);
  return useMemo(() => {
    if (managed === undefined) return undefined;
    return managed ? served && { version: "", brands: served } : own;
  }, [managed, served, own]);
}

export function LanguagesPage() {
  const t = useT("tessaron.languages");
  const { tabs, tab, setTab } = usePageTab(LANGUAGES_FIELDS);
  const managed = useManaged();
  const document = useTranslatedCatalog(managed);
  const stored = useSetting(catalogLanguages);

  const languages = useDraft(stored, {
    save: (tags) => writeCatalogLanguages(tags).then(() => toast.success(t("saved"))),
  });
  const translations = useDraft(NO_EDITS, {
    label: t("tab_translations"),
    async save(edits) {
      await saveAndPublishCatalog(withTranslations(readOwnCatalog() ?? emptyCatalog(), edits));
      toast.success(t("translations_saved"));
    },
  });

  return (
    <Tabs tabs={tabs.map((value) => ({ value, label: t(`tab_${value}`) }))} value={tab} onChange={setTab}>
      {tab === "setup" && <LanguageSetup languages={languages.draft} onChange={languages.setDraft} />}
      {tab === "translations" && !document && <LoadingState label={t("loading")} />}
      {tab === "translations" && document && (
        <Section title={t("missing_title")} description={t("missing_intro")}>
          <TranslationsTable
            document={document}
            languages={languages.draft}
            edits={translations.draft}
            onEdit={managed ? undefined : translations.setDraft}
          />
        </Section>
      )}
    </Tabs>
  );
}
