import { useLocalized } from "@/domain/catalog/languages";
import { useCatalog } from "@/domain/catalog/published";
import { useT } from "@/i18n";

interface CatalogMatchProps {
  brand: string;
  /** Absent, or beginning "ext:", when the platform's line matched nothing. */
  catalogItemId: string | null | undefined;
}

/** A platform names its dishes in its own words; this says which of the venue's items one was taken for. */
export function CatalogMatch({ brand, catalogItemId }: CatalogMatchProps) {
  const t = useT("tessaron.orders");
  const localized = useLocalized();
  const catalog = useCatalog().data;
  if (!catalogItemId || catalogItemId.startsWith("ext:") || !catalog) return null;
  const item = catalog.find(brand, catalogItemId)?.item;
  if (!item) return null;
  return <p className="text-caption text-fg-muted">{t("matched_to", { name: localized(item.name) })}</p>;
}
