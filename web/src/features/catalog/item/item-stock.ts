import { itemStockUnitId } from "@/domain/catalog/document";
import { useModule } from "@/domain/modules";
import { stockQuery } from "@/domain/stock";
import { useNative } from "@/native/query";

/** Every stock unit, live or archived; nothing while the venue keeps no inventory. */
export function useStockUnits() {
  return useNative(useModule("inventory") ? stockQuery : null).data;
}

export function useItemStock(brand: string, itemId: string) {
  const units = useStockUnits();
  const ownUnit = itemStockUnitId(brand, itemId);
  return { units, ownUnit, tracked: units?.find(({ id, archivedAt }) => id === ownUnit && !archivedAt) };
}
