import { Folder, Store } from "lucide-react";
import { allItems } from "@/domain/catalog/document";
import { useLocalized } from "@/domain/catalog/languages";
import type { CatalogEntry } from "@/domain/catalog/published";
import type { CatalogBrand, CatalogSection } from "@/domain/catalog/types";
import { useMoney } from "@/domain/money";
import { t, useT } from "@/i18n";
import { IconBadge } from "@/ui";
import { useEditor } from "../editor-context";
import { AvailabilityMark, RouteMark, Thumbnail } from "./item-marks";
import { PaneCard } from "./pane";

export function brandCounts(sections: CatalogSection[]): string {
  return t("tessaron.catalog.brand_counts", {
    categories: sections.length,
    items: allItems(sections).length,
  });
}

export function BrandCard({ brand, sections }: CatalogBrand) {
  const { select, brandLabel } = useEditor();
  return (
    <PaneCard
      leading={<IconBadge icon={Store} />}
      title={brandLabel(brand)}
      onClick={() => select({ brand })}
    >
      {brandCounts(sections)}
    </PaneCard>
  );
}

export function CategoryCard({ brand, section }: { brand: string; section: CatalogSection }) {
  const t = useT("tessaron.catalog");
  const localized = useLocalized();
  const { select } = useEditor();
  return (
    <PaneCard
      leading={<IconBadge icon={Folder} tone="neutral" />}
      title={localized(section.title) || section.id}
      onClick={() => select({ brand, sectionId: section.id })}
    >
      {t("category_count", { count: allItems([section]).length })}
    </PaneCard>
  );
}

export function ItemCard(entry: CatalogEntry) {
  const money = useMoney();
  const localized = useLocalized();
  const { select } = useEditor();
  const { brand, section, item } = entry;
  return (
    <PaneCard
      leading={<Thumbnail url={item.imageUrl} className="size-12" />}
      title={localized(item.name) || item.id}
      onClick={() => select({ brand, sectionId: section.id, itemId: item.id })}
    >
      <span className="tabular-nums">{money(item.priceMinor)}</span>
      <RouteMark entry={entry} />
      <AvailabilityMark item={item} />
    </PaneCard>
  );
}
