// The tags that mean something to a delivery platform. Any other tag is a free word.

import type { CatalogItem } from "@/domain/catalog/types";

export const BADGE_TAGS = `
  vegetarian vegan gf lactose_free halal kosher children new signature bulky donation energy medical tobacco adult`
  .trim()
  .split(" ");

export const PROMOTION_TAGS = ["double_deals", "combo_special_item", "no_targeted_discount"];

const SPICE_BADGES = ["spicy_mild", "spicy_medium", "spicy_hot"];
const DRINKING_AGE = 18;

export const badgeOfTag = (tag: string) => (tag === "gf" ? "gluten_free" : tag);

export const isFreeWord = (tag: string) => ![...BADGE_TAGS, ...PROMOTION_TAGS].includes(tag.toLowerCase());

export function badgesOf({ tags = [], spiceLevel = 0, minimumAge = 0 }: CatalogItem): string[] {
  const tagged = BADGE_TAGS.filter((badge) => tags.some((tag) => tag.toLowerCase() === badge));
  const spice = SPICE_BADGES[Math.min(spiceLevel, SPICE_BADGES.length) - 1];
  const isAlcohol = minimumAge >= DRINKING_AGE && !tagged.includes("tobacco") && !tagged.includes("adult");
  return [...tagged.map(badgeOfTag), ...(spice ? [spice] : []), ...(isAlcohol ? ["alcohol"] : [])];
}
