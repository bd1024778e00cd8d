// The order on screen, with what is needed to sell into it.

import { useEffect } from "react";
import { checksQuery, orderQuery } from "@/domain/orders/queries";
import { showOrder, useTill } from "@/domain/orders/till";
import { type PriceList, priceLists } from "@/domain/pricing/price-lists";
import { useSetting } from "@/domain/settings";
import type { OrderView } from "@/native/bindings.gen";
import { useNative } from "@/native/query";

export interface Sale {
  /** The local id while `offline`. */
  orderId: string | undefined;
  offline: boolean;
  /** Absent while it is being read, and for an offline order. */
  order: OrderView | undefined;
  priceList: PriceList | undefined;
  /** Its lines may be changed: it is open, and not divided into checks. */
  editable: boolean;
}

export function useSale(): Sale {
  const { orderId, offline, offlinePriceListId } = useTill();
  const storedId = offline ? undefined : orderId;
  const order = useNative(storedId ? orderQuery(storedId) : null).data ?? undefined;
  const checks = useNative(storedId ? checksQuery(storedId) : null).data;
  const listId = offline ? offlinePriceListId : order?.priceListId;
  const priceList = useSetting(priceLists).lists.find(({ id }) => id === listId);

  // The split was undone on another device.
  const parentId = order?.status === "unsplit" ? order.parentOrderId : null;
  useEffect(() => {
    if (parentId) showOrder(parentId);
  }, [parentId]);

  return { orderId, offline, order, priceList, editable: order?.status === "open" && !checks?.length };
}
