import { newVersion } from "@/domain/catalog/own";
import { type PriceList, priceLists } from "@/domain/pricing/price-lists";
import { getSetting, saveSettings } from "@/domain/settings";
import type { ListChanges } from "./item-form";

function withPrice(list: PriceList, itemId: string, priceMinor: number | undefined): PriceList {
  const { [itemId]: _, ...others } = list.prices;
  return { ...list, prices: priceMinor === undefined ? others : { ...others, [itemId]: priceMinor } };
}

export async function saveListPrices(itemId: string, changes: ListChanges): Promise<void> {
  if (changes.size === 0) return;
  const lists = getSetting(priceLists)
    .lists.map((list) => (changes.has(list.id) ? withPrice(list, itemId, changes.get(list.id)) : list))
    .map(({ prices, ...list }) => (Object.keys(prices).length > 0 ? { ...list, prices } : list));
  await saveSettings([priceLists.key, JSON.stringify({ version: newVersion(), lists })]);
}
