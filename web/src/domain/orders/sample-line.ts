// A line of a made-up order, for the previews that show a screen or a paper before a real order exists.

import type { OrderItemView } from "@/native/bindings.gen";

/** `qty` of `name` at `unitPriceMinor` each, fired and plain unless `more` says otherwise. */
export function sampleLine(
  id: string,
  name: string,
  qty: number,
  unitPriceMinor: number,
  more: Partial<OrderItemView> = {},
): OrderItemView {
  return {
    id,
    orderId: "sample",
    catalogItemId: id,
    brand: "",
    name,
    nameI18n: null,
    qty,
    qtyMilli: qty * 1000,
    measure: null,
    priceBasis: 1,
    unitPriceMinor,
    lineTotalMinor: unitPriceMinor * qty,
    course: null,
    seat: null,
    status: "fired",
    note: null,
    movesStock: false,
    returnedMilli: 0,
    firedAt: null,
    kitchenState: null,
    toGo: false,
    source: null,
    vatBp: null,
    modifiers: [],
    ...more,
  };
}
