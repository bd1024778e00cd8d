import { weekdayName, weekOrder } from "@/domain/calendar";
import { useLocalized } from "@/domain/catalog/languages";
import { marginOf } from "@/domain/catalog/margin";
import { type CatalogEntry, useCatalog } from "@/domain/catalog/published";
import type { CatalogItem } from "@/domain/catalog/types";
import { useDates } from "@/domain/dates";
import { MILLI, measureOf, priceUnit, quantityText } from "@/domain/measures";
import { useMoney } from "@/domain/money";
import { listedPrice, type PriceList } from "@/domain/pricing/price-lists";
import { useCan } from "@/domain/session";
import { useSetting } from "@/domain/settings";
import { useTaxRates } from "@/domain/tax";
import { brandName } from "@/domain/venue/brands";
import { rangesText, readOpeningHours } from "@/domain/venue/opening-hours";
import { venue } from "@/domain/venue/settings";
import { useLanguage, useT } from "@/i18n";
import { Card, Detail, Details, Section } from "@/ui";
import { barcodesOf } from "./shelf";

const UNKNOWN = "—";

/** A label with its lines. One without any is left out. */
type Fact = [label: string, ...lines: (string | undefined)[]];

function useTaxAndMargin(item: CatalogItem): Fact[] {
  const t = useT("tessaron.order");
  const money = useMoney();
  const { vatPayer, rateOf } = useTaxRates();
  const rate = rateOf(item.taxRate);

  function rateText() {
    if (!vatPayer) return t("details_tax_not_registered");
    if (!rate) return UNKNOWN;
    const { name, bp, toGoBp = bp } = rate;
    return t(toGoBp === bp ? "details_tax_value" : "details_tax_split", {
      name,
      rate: bp / 100,
      toGo: toGoBp / 100,
    });
  }

  function marginText(costMinor: number) {
    const { marginMinor, percent } = marginOf(item.priceMinor, costMinor, vatPayer ? (rate?.bp ?? 0) : 0);
    return percent === undefined
      ? UNKNOWN
      : t("details_margin_value", { amount: money(marginMinor), pct: percent.toFixed(1) });
  }

  const tax: Fact = [t("details_tax"), rateText()];
  if (!useCan("catalog.cost")) return [tax];
  const cost = item.costMinor ?? undefined;
  return [
    tax,
    [t("details_cost"), cost === undefined ? UNKNOWN : money(cost)],
    [t("details_margin"), cost === undefined ? UNKNOWN : marginText(cost)],
  ];
}

function useSellingHours(item: CatalogItem): string[] {
  const t = useT("tessaron.order");
  const language = useLanguage();
  const { timeOfDay } = useDates();
  const ranges = readOpeningHours(item.sellingHours);
  if (ranges.length === 0) return [t("details_sold_always")];
  return weekOrder("mon")
    .filter((weekday) => ranges.some(({ day }) => day === weekday))
    .map((weekday) => `${weekdayName(weekday, language, "short")} ${rangesText(ranges, weekday, timeOfDay)}`);
}

interface ProductFactsProps {
  entry: CatalogEntry;
  /** The order's, whose price is the one asked for. */
  priceList: PriceList | undefined;
}

export function ProductFacts({ entry: { brand, section, item }, priceList }: ProductFactsProps) {
  const t = useT("tessaron");
  const money = useMoney();
  const localized = useLocalized();
  const catalog = useCatalog().data;
  const measure = measureOf(item);

  const amount = (value: number | undefined, unit: string) =>
    value ? quantityText(value * MILLI, unit) : undefined;
  const barcodes = barcodesOf(item).map(({ code, kind }) =>
    kind ? `${code} · ${t(`order.barcode_${kind}`)}` : code,
  );
  const carried = (item.packagingItems ?? []).map(
    ({ itemId, qty = 1 }) =>
      `${qty}× ${localized(catalog?.entries.find((each) => each.item.id === itemId)?.item.name) || itemId}`,
  );

  const facts: Fact[] = [
    [t("order.details_sku"), item.itemCode],
    [t("order.details_barcodes"), ...barcodes],
    [t("order.brand"), brandName(useSetting(venue.brands), brand, useLanguage())],
    [t("order.details_category"), localized(section.title)],
    ...useTaxAndMargin(item),
    [t("order.details_hours"), ...useSellingHours(item)],
    [t("order.details_minimum_age"), item.minimumAge ? t("age.badge", { age: item.minimumAge }) : undefined],
    [
      t("order.details_price_per", { unit: priceUnit(measure ?? "pc", item.priceBasis) }),
      measure && money(listedPrice(priceList, item.id, item.priceMinor)),
    ],
    [t("order.details_net_weight"), amount(item.netWeightGrams, "g")],
    [t("order.details_gross_weight"), amount(item.grossWeightGrams, "g")],
    [t("order.details_volume"), amount(item.volumeMl, "ml")],
    [t("order.details_packaging"), item.packagingClass && t(`order.packaging_${item.packagingClass}`)],
    [t("order.details_carries"), ...carried],
    [t("order.details_prep_area"), item.prepArea],
  ];

  return (
    <Section title={t("order.details_product")}>
      <Card>
        <Details className="whitespace-pre-line text-caption">
          {facts
            .filter(([, firstLine]) => firstLine)
            .map(([label, ...lines]) => (
              <Detail key={label} label={label}>
                {lines.join("\n")}
              </Detail>
            ))}
        </Details>
      </Card>
    </Section>
  );
}
