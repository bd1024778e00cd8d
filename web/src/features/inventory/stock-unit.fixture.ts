// A stock unit for the tests of the Inventory screens: a kilogram unit of flour, 5 kg on hand, with no pack.

import type { StockUnitView } from "@/native/bindings.gen";

export const stockUnit = (patch: Partial<StockUnitView> = {}): StockUnitView => ({
  id: "unit:a",
  brand: null,
  catalogItemId: null,
  name: "Flour",
  unit: "kg",
  onHandMilli: 5000,
  reservedMilli: 0,
  inKitchenMilli: 0,
  countedAt: null,
  nextExpiry: null,
  updatedAt: null,
  location: null,
  archivedAt: null,
  packMilli: null,
  packCode: null,
  reorderMilli: null,
  parMilli: null,
  costMilli: null,
  costSource: null,
  components: [],
  yieldMilli: null,
  mode: null,
  ...patch,
});
