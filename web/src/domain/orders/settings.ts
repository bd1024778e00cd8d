// How the venue takes orders.

import type { CatalogView, OrderKind } from "@/native/bindings.gen";
import { venueSettings } from "@/native/settings.gen";
import { asList } from "../json-readers";
import { choiceSetting, defineSetting, documentSetting, switchSetting, textSetting } from "../settings";
import { noteBlocks } from "./note-blocks";

export const ORDER_TYPES = ["dine_in", "take_away", "delivery"] as const satisfies OrderKind[];
export const CATALOG_VIEWS = venueSettings.catalogView.choices;

export type { CatalogView };

const storedTypes = documentSetting(venueSettings.manualOrderTypes, (stored): OrderKind[] => {
  const named = ORDER_TYPES.filter((type) => asList(stored).includes(type));
  return named.length > 0 ? named : [...ORDER_TYPES];
});

export const ordering = {
  /** Never empty, and always in the order of `ORDER_TYPES`. All three are stored as the empty list. */
  types: defineSetting(storedTypes, storedTypes.parse, (types) =>
    JSON.stringify(types.length === ORDER_TYPES.length ? [] : types),
  ),
  /** Read it through `startingType`. */
  defaultType: textSetting(venueSettings.defaultOrderType),
  askCustomerName: switchSetting(venueSettings.askCustomerName),
  askGuestCount: switchSetting(venueSettings.askGuestCount),
  catalogView: choiceSetting(venueSettings.catalogView),
  showItemPhotos: switchSetting(venueSettings.showItemPhotos),
  showAllergenChips: switchSetting(venueSettings.showAllergenChips),
  itemSort: choiceSetting(venueSettings.itemSort),
  showItemCode: switchSetting(venueSettings.showItemCode),
  detailsAllergens: switchSetting(venueSettings.detailsAllergens),
  detailsStock: switchSetting(venueSettings.detailsStock),
  detailsProduct: switchSetting(venueSettings.detailsProduct),
  orderNote: switchSetting(venueSettings.orderNote),
  noteBlocks,
  requireCustomer: switchSetting(venueSettings.requireCustomer),
};

/** The type that a new order starts on: the stored one while it is offered, else the first that is. */
export function startingType(offered: readonly OrderKind[], stored: string): OrderKind {
  return offered.find((type) => type === stored) ?? offered[0] ?? "dine_in";
}
