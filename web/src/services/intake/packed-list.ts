// What was packed of a store order, as the platform is told with "ready".

import { allItems } from "@/domain/catalog/document";
import type { CatalogBrand } from "@/domain/catalog/types";
import type { ExternalOrderView } from "@/native/bindings.gen";
import type { PickedLine, PickedMeasure } from "../order-bridge/bridge-order";

const WEIGHED: readonly string[] = ["g", "kg", "ml", "l"];

function soldByOf(brands: readonly CatalogBrand[], brand: string | undefined, itemId: string | undefined) {
  if (!itemId) return undefined;
  const holders = brand ? brands.filter((entry) => entry.brand === brand) : brands;
  for (const { sections } of holders) {
    const item = allItems(sections).find((candidate) => candidate.id === itemId);
    if (item) return item.soldBy;
  }
  return undefined;
}

/** Every line with what went into the bag; none unless somebody packed or missed something. */
export function packedList(
  row: ExternalOrderView,
  brands: readonly CatalogBrand[],
): PickedLine[] | undefined {
  const picking = row.picking;
  if (!picking || (picking.packed.length === 0 && picking.unavailable.length === 0)) return undefined;
  return row.items.map((line) => {
    const packed = picking.packed.find((count) => count.externalId === line.externalId);
    if (picking.unavailable.includes(line.externalId)) {
      const replacement = picking.replacements.find((entry) => entry.forExternalId === line.externalId);
      return {
        externalId: line.externalId,
        amount: 0,
        ...(replacement && {
          replacement: {
            sku: replacement.sku,
            name: replacement.name,
            quantity: replacement.qty,
            unitPriceMinor: replacement.unitPriceMinor,
          },
        }),
      };
    }
    const unit = soldByOf(brands, line.brand ?? row.brand, line.catalogItemId ?? undefined);
    const weighed = (packed?.qtyMilli ?? 0) > 0 && unit !== undefined && WEIGHED.includes(unit);
    return {
      externalId: line.externalId,
      amount: Math.min(packed?.count ?? line.qty, line.qty),
      ...(weighed && {
        measure: { quantity: (packed?.qtyMilli as number) / 1000, unit: unit as PickedMeasure["unit"] },
      }),
    };
  });
}
