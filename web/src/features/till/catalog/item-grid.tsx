import { type CatalogEntry, whyUnavailable } from "@/domain/catalog/published";
import { useDates, useNow } from "@/domain/dates";
import { isLive } from "@/domain/orders/describe";
import { type CatalogView, ordering } from "@/domain/orders/settings";
import { usePreferences } from "@/domain/preferences";
import { useSetting } from "@/domain/settings";
import type { OrderView } from "@/native/bindings.gen";
import { VirtualGrid } from "@/ui";
import type { Sale } from "../use-sale";
import { ItemTile } from "./item-tile";
import { usePriceText } from "./price-text";
import type { ShelfItem } from "./shelf";

const LAYOUTS = {
  cards: { minColumnRem: 18, rowHeightRem: 5.5 },
  compact: { minColumnRem: 10, rowHeightRem: 5.5 },
  list: { minColumnRem: Number.POSITIVE_INFINITY, rowHeightRem: 3.5, gapRem: 0.375 },
};

function countOnOrder(order: OrderView | undefined, { brand, item }: CatalogEntry): number {
  return (order?.items ?? [])
    .filter((line) => isLive(line) && line.catalogItemId === item.id && line.brand === brand)
    .reduce((count, line) => count + line.qty, 0);
}

interface ItemGridProps {
  items: ShelfItem[];
  sale: Sale;
  view: CatalogView | undefined;
  onPick(entry: CatalogEntry): void;
}

/** Only the tiles in view are drawn. */
export function ItemGrid({ items, sale, view: givenView, onPick }: ItemGridProps) {
  const venueView = useSetting(ordering.catalogView);
  const deviceView = usePreferences((preferences) => preferences.pages.orderEntry.catalogView);
  const view = givenView ?? deviceView ?? venueView;
  const now = useDates().wallClock(useNow(30_000));
  const priceText = usePriceText(sale.priceList);

  return (
    <VirtualGrid
      {...LAYOUTS[view]}
      className="-mx-2 px-2 pt-2 pb-4 contain-content"
      items={items}
      restartOn={items}
      itemKey={(entry) => entry.key}
      renderItem={(entry) => (
        <ItemTile
          entry={entry}
          view={view}
          price={priceText(entry.item)}
          count={countOnOrder(sale.order, entry)}
          unavailable={whyUnavailable(entry.item, now)}
          priceList={sale.priceList}
          onPick={onPick}
        />
      )}
    />
  );
}
