// "Anything to go with it?": the venue's rules for offering a guest one more thing, after an item or at checkout.

import type { KioskSuggestion, KioskSuggestionTiming } from "@/native/bindings.gen";
import type { WeekMoment } from "../guest/hours";
import { sellingOf } from "../guest/hours";
import type { BasketLine } from "./basket";
import { type KioskMenu, keyOf, type MenuItem } from "./menu";

export interface Suggestion {
  rule: KioskSuggestion;
  items: MenuItem[];
}

/** The categories and collections of these items, which a rule's `whenCategory` is tested against. */
export function placesOf(menu: KioskMenu, itemKeys: readonly string[]): Set<string> {
  const places = new Set<string>();
  for (const key of itemKeys) {
    const shown = menu.shown.get(key);
    if (shown) places.add(shown.category);
    for (const collection of menu.collectionsOf.get(key) ?? []) places.add(collection);
  }
  return places;
}

/** The first rule of this timing that matches and still has something to offer; none when nothing applies. */
export function findSuggestion(
  rules: readonly KioskSuggestion[],
  timing: KioskSuggestionTiming,
  places: ReadonlySet<string>,
  menu: KioskMenu,
  basket: readonly BasketLine[],
  now: WeekMoment,
): Suggestion | undefined {
  const inBasket = new Set(basket.map(({ brand, itemId }) => keyOf(brand, itemId)));
  for (const rule of rules) {
    if (rule.timing !== timing) continue;
    if (rule.whenCategory !== null && !places.has(rule.whenCategory)) continue;
    const items = rule.offer.flatMap((key) => {
      const shown = menu.shown.get(key);
      return shown && !inBasket.has(key) && sellingOf(shown.item, now).state === "available" ? [shown] : [];
    });
    if (items.length > 0) return { rule, items };
  }
  return undefined;
}
