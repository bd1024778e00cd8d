import type { CatalogItem } from "@/domain/catalog/types";
import { measureOf, priceUnit } from "@/domain/measures";
import { useMoney } from "@/domain/money";
import { listedPrice, type PriceList } from "@/domain/pricing/price-lists";

/** An item's price under a list: "3.50 €", "32.00 €/kg". */
export function usePriceText(list: PriceList | undefined): (item: CatalogItem) => string {
  const money = useMoney();
  return (item) => {
    const price = money(listedPrice(list, item.id, item.priceMinor));
    const measure = measureOf(item);
    return measure ? `${price}/${priceUnit(measure, item.priceBasis)}` : price;
  };
}
