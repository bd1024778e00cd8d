import { Trash2 } from "lucide-react";
import { useLocalized } from "@/domain/catalog/languages";
import { useCatalog } from "@/domain/catalog/published";
import type { CatalogSection } from "@/domain/catalog/types";
import { patchAt } from "@/domain/lists";
import { usePageAccess } from "@/domain/settings-page";
import { useT } from "@/i18n";
import {
  AddButton,
  Card,
  Checkbox,
  Field,
  FormSection,
  IconButton,
  Segmented,
  Select,
  SwitchRow,
} from "@/ui";
import type { KioskCollectionDraft, KioskDraft, KioskSuggestionRule, Texts } from "../settings";
import { ItemKeys } from "./item-keys";
import type { KioskTabProps } from "./kiosk-page";
import { LanguageTexts } from "./language-texts";

function TitleFields({ title, onChange }: { title: Texts; onChange(title: Texts): void }) {
  return (
    <div className="grid gap-2 sm:grid-cols-2">
      <LanguageTexts texts={title} limit={64} onChange={onChange} />
    </div>
  );
}

function Collections({ draft, patch }: KioskTabProps) {
  const t = useT("tessaron.kiosk_settings");
  const { viewOnly } = usePageAccess();
  const set = (index: number, change: Partial<KioskCollectionDraft>) =>
    patch({ collections: patchAt(draft.collections, index, change) });
  const add = () =>
    patch({
      collections: [...draft.collections, { id: `c-${Date.now().toString(36)}`, title: {}, items: [] }],
    });
  return (
    <FormSection title={t("collections")} description={t("collections_hint")}>
      {draft.collections.map((collection, index) => (
        <Card key={collection.id} className="flex flex-col gap-3 p-3">
          <div className="flex items-center justify-between gap-2">
            <span className="font-semibold">{t("collection_n", { n: index + 1 })}</span>
            {!viewOnly && (
              <IconButton
                icon={Trash2}
                label={t("collection_remove")}
                onClick={() =>
                  patch({ collections: draft.collections.filter((other) => other !== collection) })
                }
              />
            )}
          </div>
          <TitleFields title={collection.title} onChange={(title) => set(index, { title })} />
          <ItemKeys keys={collection.items} most={32} onChange={(items) => set(index, { items })} />
        </Card>
      ))}
      {!viewOnly && draft.collections.length < 8 && (
        <div>
          <AddButton onClick={add}>{t("collection_add")}</AddButton>
        </div>
      )}
      <SwitchRow
        label={t("collections_only")}
        disabled={viewOnly}
        checked={draft.collectionsOnly}
        onChange={(collectionsOnly) => patch({ collectionsOnly })}
      />
    </FormSection>
  );
}

function countItems(section: CatalogSection): number {
  return section.items.length + (section.sections ?? []).reduce((sum, inner) => sum + countItems(inner), 0);
}

interface TreeProps {
  brand: string;
  section: CatalogSection;
  depth: number;
  parentHidden: boolean;
  hidden: KioskDraft["hidden"];
  onChange(hidden: KioskDraft["hidden"]): void;
}

function SectionNode({ brand, section, depth, parentHidden, hidden, onChange }: TreeProps) {
  const t = useT("tessaron.kiosk_settings");
  const localized = useLocalized();
  const { viewOnly } = usePageAccess();
  const key = `${brand}/${section.id}`;
  const own = hidden.categories.includes(key);
  const isHidden = parentHidden || own;
  const toggle = (list: "categories" | "items", entry: string, hide: boolean) =>
    onChange({
      ...hidden,
      [list]: hide ? [...hidden[list], entry] : hidden[list].filter((other) => other !== entry),
    });
  return (
    <div className="flex flex-col gap-1" style={{ paddingInlineStart: `${depth * 1.5}rem` }}>
      <Checkbox
        label={localized(section.title)}
        hint={t("section_counts", { count: countItems(section) })}
        checked={isHidden}
        disabled={viewOnly || parentHidden}
        onChange={(hide) => toggle("categories", key, hide)}
      />
      <div className="flex flex-col gap-1 ps-6">
        {section.items.map((item) => {
          const itemKey = `${brand}/${item.id}`;
          return (
            <Checkbox
              key={item.id}
              label={localized(item.name)}
              checked={isHidden || hidden.items.includes(itemKey)}
              disabled={viewOnly || isHidden}
              onChange={(hide) => toggle("items", itemKey, hide)}
            />
          );
        })}
      </div>
      {(section.sections ?? []).map((inner) => (
        <SectionNode
          key={inner.id}
          brand={brand}
          section={inner}
          depth={depth + 1}
          parentHidden={isHidden}
          hidden={hidden}
          onChange={onChange}
        />
      ))}
    </div>
  );
}

function Hidden({ draft, patch }: KioskTabProps) {
  const t = useT("tessaron.kiosk_settings");
  const catalog = useCatalog().data;
  const withheld = draft.hidden.items.length;
  return (
    <FormSection
      title={t("hidden")}
      description={t("hidden_counts", {
        count: catalog?.entries.length ?? 0,
        withheld,
        categories: draft.hidden.categories.length,
      })}
    >
      {catalog?.brands.flatMap(({ brand, sections }) =>
        sections.map((section) => (
          <SectionNode
            key={`${brand}/${section.id}`}
            brand={brand}
            section={section}
            depth={0}
            parentHidden={false}
            hidden={draft.hidden}
            onChange={(hidden) => patch({ hidden })}
          />
        )),
      )}
    </FormSection>
  );
}

function Suggestions({ draft, patch }: KioskTabProps) {
  const t = useT("tessaron.kiosk_settings");
  const localized = useLocalized();
  const { viewOnly } = usePageAccess();
  const catalog = useCatalog().data;
  const set = (index: number, change: Partial<KioskSuggestionRule>) =>
    patch({ suggestions: patchAt(draft.suggestions, index, change) });
  const add = () =>
    patch({
      suggestions: [...draft.suggestions, { whenCategory: null, offer: [], timing: "after_add", title: {} }],
    });
  const whens = [
    { value: "", label: t("when_any") },
    ...draft.collections.map(({ id, title }) => ({
      value: `collection:${id}`,
      label: localized(title) || id,
    })),
    ...(catalog?.brands ?? []).flatMap(({ brand, sections }) =>
      sections
        .filter(({ id }) => !draft.hidden.categories.includes(`${brand}/${id}`))
        .map(({ id, title }) => ({ value: `${brand}/${id}`, label: localized(title) })),
    ),
  ];
  return (
    <FormSection title={t("suggestions")} description={t("suggestions_hint")}>
      {draft.suggestions.map((rule, index) => (
        // biome-ignore lint/suspicious/noArrayIndexKey: rules have no id of their own
        <Card key={index} className="flex flex-col gap-3 p-3">
          <div className="flex flex-wrap items-center justify-between gap-2">
            <Segmented
              aria-label={t("timing")}
              disabled={viewOnly}
              options={(["after_add", "checkout"] as const).map((value) => ({
                value,
                label: t(`timing_${value}`),
              }))}
              value={rule.timing}
              onChange={(timing) => set(index, { timing })}
            />
            {!viewOnly && (
              <IconButton
                icon={Trash2}
                label={t("suggestion_remove")}
                onClick={() => patch({ suggestions: draft.suggestions.filter((other) => other !== rule) })}
              />
            )}
          </div>
          <Field label={t("when_category")}>
            <Select
              disabled={viewOnly}
              options={whens}
              value={rule.whenCategory ?? ""}
              onChange={(value) => set(index, { whenCategory: value || null })}
            />
          </Field>
          <TitleFields title={rule.title} onChange={(title) => set(index, { title })} />
          <ItemKeys keys={rule.offer} most={3} onChange={(offer) => set(index, { offer })} />
        </Card>
      ))}
      {!viewOnly && (
        <div>
          <AddButton onClick={add}>{t("suggestion_add")}</AddButton>
        </div>
      )}
    </FormSection>
  );
}

export function MenuTab(props: KioskTabProps) {
  const t = useT("tessaron.kiosk_settings");
  return (
    <div className="flex flex-col gap-5">
      <Collections {...props} />
      <Hidden {...props} />
      <FormSection title={t("featured")} description={t("featured_hint")}>
        <ItemKeys keys={props.draft.featured} most={8} onChange={(featured) => props.patch({ featured })} />
      </FormSection>
      <Suggestions {...props} />
    </div>
  );
}
