import { Trash2 } from "lucide-react";
import { useState } from "react";
import { allItems, sectionsOfBrand } from "@/domain/catalog/document";
import { useSetting } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";
import { useT } from "@/i18n";
import { removeBrand, renameBrand } from "@/services/backoffice/brand-edits";
import { CommittedText, ConfirmButton, Field, optionsOf, Tabs } from "@/ui";
import { useEditor } from "../editor-context";
import { MeasuresSection, ShapeSection } from "./brand-shape";
import { brandCounts, CategoryCard } from "./cards";
import { changeBrands } from "./change-brands";
import { AddCard, CardGrid, Pane, PaneForm } from "./pane";

function NameField({ brand }: { brand: string }) {
  const t = useT("tessaron.catalog");
  const stored = useSetting(venue.brands).find(({ slug }) => slug === brand)?.name ?? brand;

  function apply(typed: string) {
    const name = typed.trim();
    if (name && name !== stored)
      return changeBrands(() => renameBrand(brand, name), t("toast_brand_rename_failed"));
  }

  return (
    <Field label={t("field_name")} hint={t("brand_name_hint")}>
      <CommittedText value={stored} onCommit={apply} />
    </Field>
  );
}

function DeleteBrand({ brand, itemCount }: { brand: string; itemCount: number }) {
  const t = useT("tessaron.catalog");
  if (useSetting(venue.brands).length < 2)
    return <p className="text-caption text-fg-muted">{t("brand_delete_last")}</p>;
  return (
    <ConfirmButton
      variant="destructive"
      icon={Trash2}
      className="self-start"
      onConfirm={() => changeBrands(() => removeBrand(brand), t("toast_brand_remove_failed"))}
    >
      {itemCount > 0 ? t("brand_delete_with_catalog", { count: itemCount }) : t("brand_delete")}
    </ConfirmButton>
  );
}

export function BrandPane({ brand }: { brand: string }) {
  const t = useT("tessaron.catalog");
  const { document, readOnly, brandLabel, addCategory } = useEditor();
  const [tab, setTab] = useState<"categories" | "brand">("categories");
  const sections = sectionsOfBrand(document, brand);

  const cards = sections.map((section) => (
    <CategoryCard key={`category ${section.id}`} brand={brand} section={section} />
  ));
  if (!readOnly)
    cards.push(<AddCard key="add" label={t("tree_add_category")} onClick={() => addCategory(brand)} />);

  return (
    <Pane title={brandLabel(brand)} note={brandCounts(sections)}>
      <Tabs
        className="min-h-0 flex-1"
        value={tab}
        onChange={setTab}
        tabs={optionsOf(["categories", "brand"], (kind) => t(`brand_tab_${kind}`))}
      >
        {tab === "categories" ? (
          <CardGrid cards={cards} />
        ) : (
          <PaneForm>
            <NameField brand={brand} />
            <ShapeSection brand={brand} />
            <MeasuresSection />
            {!readOnly && <DeleteBrand brand={brand} itemCount={allItems(sections).length} />}
          </PaneForm>
        )}
      </Tabs>
    </Pane>
  );
}
