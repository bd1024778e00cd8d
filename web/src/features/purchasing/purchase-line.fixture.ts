// A purchase line for the tests of purchasing: 48 pieces of cola, counted in units, with no price yet.

import type { PurchaseLine } from "@/native/bindings.gen";

export const purchaseLine = (patch: Partial<PurchaseLine> = {}): PurchaseLine => ({
  id: "l1",
  stockUnitId: "unit:a",
  name: "Cola",
  supplierSku: null,
  measure: "pc",
  qtyMilli: 48000,
  packMilli: null,
  unitCostMinor: null,
  packCostMinor: null,
  ...patch,
});
