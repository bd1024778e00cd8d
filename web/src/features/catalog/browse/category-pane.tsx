import { Trash2 } from "lucide-react";
import { useEffect, useState } from "react";
import { allItems, sectionsOfBrand } from "@/domain/catalog/document";
import { useLocalized } from "@/domain/catalog/languages";
import { useShape } from "@/domain/catalog/shape";
import type { CatalogSection } from "@/domain/catalog/types";
import { languageName } from "@/domain/language-name";
import { type LocalizedText, resolveText } from "@/domain/localized";
import { useT } from "@/i18n";
import { Badge, ConfirmButton, Field, MoveButtons, optionsOf, Tabs } from "@/ui";
import { moveSection, removeSection, renameSection } from "../document/edits";
import { NEW_ITEM } from "../document/selection";
import { saveCatalog, saveStaged, stageCatalog } from "../document/working-copy";
import { useEditor } from "../editor-context";
import { useEditedLanguages } from "../languages";
import { TranslationInput } from "../translation-input";
import { CategoryCard, ItemCard } from "./cards";
import { AddCard, CardGrid, Pane, PaneForm } from "./pane";

interface CategoryProps {
  brand: string;
  section: CatalogSection;
  parent: CatalogSection | undefined;
}

/** The tree follows every letter; the name is saved when its box is left, unless that would leave none. */
function NameFields({ brand, section, isNew }: Omit<CategoryProps, "parent"> & { isNew: boolean }) {
  const t = useT("tessaron.catalog");
  const { document } = useEditor();
  const { base, extras, othersOf } = useEditedLanguages();
  const [others] = useState(() => othersOf(section.title));
  const [typed, setTyped] = useState<LocalizedText>();
  useEffect(() => saveStaged, []);

  const box = {
    text: typed ?? section.title,
    onChange(title: LocalizedText) {
      setTyped(title);
      stageCatalog(
        resolveText(title) ? renameSection(document, { brand, sectionId: section.id }, title) : undefined,
      );
    },
    onBlur() {
      setTyped(undefined);
      saveStaged();
    },
  };
  return (
    <>
      <Field label={t("category_name")} hint={t("category_section_hint")}>
        <TranslationInput
          {...box}
          tag={base}
          autoFocus={isNew}
          onFocus={(event) => isNew && event.target.select()}
          onKeyDown={(event) => event.key === "Enter" && event.currentTarget.blur()}
        />
      </Field>
      {others.map((tag) => (
        <Field key={tag} label={languageName(tag)}>
          <TranslationInput {...box} tag={tag} />
        </Field>
      ))}
      {extras.length === 0 && <p className="text-caption text-fg-muted">{t("translations_module_hint")}</p>}
    </>
  );
}

function Products({ brand, section }: Omit<CategoryProps, "parent">) {
  const t = useT("tessaron.catalog");
  const { readOnly, select } = useEditor();
  const { noun } = useShape(brand);
  const cards = [
    ...(section.sections ?? []).map((child) => (
      <CategoryCard key={`category ${child.id}`} brand={brand} section={child} />
    )),
    ...section.items.map((item) => (
      <ItemCard key={`item ${item.id}`} brand={brand} section={section} item={item} />
    )),
  ];
  const add = () => select({ brand, sectionId: section.id, itemId: NEW_ITEM });
  if (!readOnly) cards.push(<AddCard key="add" label={t(`add_${noun}`)} onClick={add} />);
  return <CardGrid cards={cards} />;
}

export function CategoryPane({ brand, section, parent }: CategoryProps) {
  const t = useT("tessaron.catalog");
  const localized = useLocalized();
  const { document, readOnly, show } = useEditor();
  const place = { brand, sectionId: section.id };
  const siblings = parent?.sections ?? sectionsOfBrand(document, brand);
  const count = allItems([section]).length;
  // The first thing that a new category needs is its name.
  const isNew = count === 0 && localized(section.title) === t("new_category");
  const [tab, setTab] = useState<"products" | "details">(isNew ? "details" : "products");

  function remove() {
    saveCatalog(removeSection(document, place));
    show({ brand, sectionId: parent?.id });
  }

  return (
    <Pane
      title={
        <>
          {localized(section.title) || section.id}
          {parent && <Badge className="ms-2 align-middle">{t("category_is_subcategory")}</Badge>}
        </>
      }
      note={t("category_count", { count })}
      actions={
        <MoveButtons
          index={siblings.indexOf(section)}
          count={siblings.length}
          upLabel={t("category_move_up")}
          downLabel={t("category_move_down")}
          onMove={(step) => saveCatalog(moveSection(document, place, step))}
        />
      }
    >
      <Tabs
        className="min-h-0 flex-1"
        value={tab}
        onChange={setTab}
        tabs={optionsOf(["products", "details"], (kind) => t(`category_tab_${kind}`))}
      >
        {tab === "products" ? (
          <Products brand={brand} section={section} />
        ) : (
          <PaneForm>
            <NameFields brand={brand} section={section} isNew={isNew} />
            {!readOnly && (
              <ConfirmButton variant="destructive" icon={Trash2} className="self-start" onConfirm={remove}>
                {count > 0 ? t("category_delete_with_items", { count }) : t("category_delete")}
              </ConfirmButton>
            )}
          </PaneForm>
        )}
      </Tabs>
    </Pane>
  );
}
