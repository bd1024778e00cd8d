import { Package } from "lucide-react";
import { allItems } from "@/domain/catalog/document";
import type { CatalogBrand } from "@/domain/catalog/types";
import { resolveText } from "@/domain/localized";
import { useMoney } from "@/domain/money";
import { useT } from "@/i18n";
import { Banner, EmptyState, LoadingState, Section, Table, TableCell, TableHead, TableRow } from "@/ui";
import { useShownCatalog } from "./document/working-copy";
import { useEditedLanguages } from "./languages";

function packagingOf({ brand, sections }: CatalogBrand) {
  const items = allItems(sections);
  const carriers = (id: string) =>
    items.filter((item) => item.packagingItems?.some(({ itemId }) => itemId === id));
  return items
    .filter((item) => item.packagingClass)
    .map((item) => ({ key: `${brand}/${item.id}`, item, carriedBy: carriers(item.id).length }));
}

export function PackagingPage() {
  const t = useT("tessaron.packaging");
  const money = useMoney();
  const { base } = useEditedLanguages();
  const rows = useShownCatalog().document?.brands.flatMap(packagingOf);
  if (!rows) return <LoadingState />;

  return (
    <Section title={t("title")} description={t("desc")}>
      <Banner tone="neutral">{t("where")}</Banner>
      {rows.length === 0 ? (
        <EmptyState icon={Package} title={t("none")} />
      ) : (
        <Table>
          <thead>
            <tr>
              <TableHead>{t("col_name")}</TableHead>
              <TableHead>{t("col_class")}</TableHead>
              <TableHead numeric>{t("col_price")}</TableHead>
              <TableHead numeric>{t("col_carried_by")}</TableHead>
            </tr>
          </thead>
          <tbody>
            {rows.map(({ key, item, carriedBy }) => (
              <TableRow key={key}>
                <TableCell className="font-semibold">{resolveText(item.name, base) || item.id}</TableCell>
                <TableCell>{t(`class_${item.packagingClass}`)}</TableCell>
                <TableCell numeric>{money(item.priceMinor)}</TableCell>
                <TableCell numeric>{carriedBy}</TableCell>
              </TableRow>
            ))}
          </tbody>
        </Table>
      )}
    </Section>
  );
}
