import { itemStockUnitId } from "@/domain/catalog/document";
import type { CatalogEntry } from "@/domain/catalog/published";
import { useDates } from "@/domain/dates";
import { quantityText } from "@/domain/measures";
import { availableMilli, stockQuery, useStockUnitName } from "@/domain/stock";
import { useT } from "@/i18n";
import type { StockUnitView } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { Card, Detail, Details, Section } from "@/ui";

/** The stock that selling an item moves: its own, or that of what it is made of. */
export function ItemStock({ entry: { brand, item } }: { entry: CatalogEntry }) {
  const t = useT("tessaron.order");
  const stock = useNative(stockQuery).data;
  if (!stock) return null;

  const unitIds = item.stockComponents?.length
    ? item.stockComponents.map(({ unit }) => unit)
    : [itemStockUnitId(brand, item.id)];
  const units = stock.filter(({ id, archivedAt }) => unitIds.includes(id) && archivedAt === null);
  return (
    <Section title={t("details_stock")}>
      {units.length === 0 && <p className="text-fg-muted">{t("details_untracked")}</p>}
      {units.map((unit) => (
        <UnitFigures key={unit.id} unit={unit} />
      ))}
    </Section>
  );
}

function UnitFigures({ unit }: { unit: StockUnitView }) {
  const t = useT("tessaron.stock");
  const { calendarDate } = useDates();
  const available = availableMilli(unit);
  const figure = (milli: number | null | undefined) =>
    typeof milli === "number" ? quantityText(milli, unit.unit) : t("not_counted");
  return (
    <Card className="gap-2 text-caption">
      <p className="font-bold">{useStockUnitName()(unit)}</p>
      <Details>
        <Detail label={t("on_hand")}>{figure(unit.onHandMilli)}</Detail>
        <Detail label={t("reserved")}>{figure(unit.reservedMilli)}</Detail>
        <Detail
          label={t("available")}
          tone={available !== undefined && available <= 0 ? "danger" : undefined}
        >
          {figure(available)}
        </Detail>
        {unit.location && <Detail label={t("location")}>{unit.location}</Detail>}
        {unit.nextExpiry && <Detail label={t("expiry")}>{calendarDate(unit.nextExpiry)}</Detail>}
      </Details>
    </Card>
  );
}
