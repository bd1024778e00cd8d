// How the venue takes orders.

import type { OrderKind } from "@/native/bindings.gen";
import { asList } from "../documents";
import { choiceSetting, defineSetting, jsonSetting, switchSetting, textSetting } from "../settings";
import { noteBlocks } from "./note-blocks";

export const ORDER_TYPES = ["dine_in", "take_away", "delivery"] as const satisfies OrderKind[];
export const CATALOG_VIEWS = ["cards", "compact", "list"] as const;

export type CatalogView = (typeof CATALOG_VIEWS)[number];

const storedTypes = jsonSetting("service.manualOrderTypes", (stored): OrderKind[] => {
  const named = ORDER_TYPES.filter((type) => asList(stored).includes(type));
  return named.length > 0 ? named : [...ORDER_TYPES];
});

export const ordering = {
  /** Never empty, and always in the order of `ORDER_TYPES`. All three are stored as the empty list. */
  types: defineSetting(storedTypes.key, storedTypes.parse, (types) =>
    JSON.stringify(types.length === ORDER_TYPES.length ? [] : types),
  ),
  /** Read it through `startingType`. */
  defaultType: textSetting("orders.defaultType"),
  askCustomerName: switchSetting("service.askCustomerName", true),
  askGuestCount: switchSetting("orders.askGuestCount", true),
  catalogView: choiceSetting("orders.catalogView", CATALOG_VIEWS, "cards"),
  showItemPhotos: switchSetting("orders.showItemPhotos", true),
  showAllergenChips: switchSetting("orders.showAllergenChips", true),
  itemSort: choiceSetting("orders.itemSort", ["menu", "name"], "menu"),
  showItemCode: switchSetting("orders.showItemCode", true),
  detailsAllergens: switchSetting("orders.detailsAllergens", true),
  detailsStock: switchSetting("orders.detailsStock", true),
  detailsProduct: switchSetting("orders.detailsProduct", true),
  orderNote: switchSetting("orders.orderNote", true),
  noteBlocks,
  requireCustomer: switchSetting("customers.requireOnOrder"),
};

/** The type that a new order starts on: the stored one while it is offered, else the first that is. */
export function startingType(offered: readonly OrderKind[], stored: string): OrderKind {
  return offered.find((type) => type === stored) ?? offered[0] ?? "dine_in";
}
