import { type PriceList, priceLists, savePriceLists } from "@/domain/pricing/price-lists";
import { getSetting } from "@/domain/settings";
import type { ListChanges } from "./item-form";

function withPrice(list: PriceList, itemId: string, priceMinor: number | undefined): PriceList {
  const { [itemId]: _, ...others } = list.prices;
  return { ...list, prices: priceMinor === undefined ? others : { ...others, [itemId]: priceMinor } };
}

export async function saveListPrices(itemId: string, changes: ListChanges): Promise<void> {
  if (changes.size === 0) return;
  const changed = (list: PriceList) =>
    changes.has(list.id) ? withPrice(list, itemId, changes.get(list.id)) : list;
  await savePriceLists(getSetting(priceLists).lists.map(changed));
}
