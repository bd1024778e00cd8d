// The labels an item carries to the delivery platforms, from its tags, its spice level and its minimum age:
// the one reading that the item editor shows and a menu publish sends.

import type { CatalogItem } from "./types";

/** Every label a platform may show, in the order they are listed and sent. */
export const LABEL_IDS = [
  "spicy",
  "spicy_mild",
  "spicy_medium",
  "spicy_hot",
  "vegetarian",
  "vegan",
  "gluten_free",
  "lactose_free",
  "halal",
  "kosher",
  "alcohol",
  "children",
  "new",
  "signature",
  "bulky",
  "donation",
  "energy",
  "medical",
  "tobacco",
  "adult",
  "double_deals",
  "combo_special_item",
  "no_targeted_discount",
] as const;

export type LabelId = (typeof LABEL_IDS)[number];

export const isLabelId = (value: string): value is LabelId =>
  (LABEL_IDS as readonly string[]).includes(value);

/** The tags the item editor offers as badges; "gf" is how the catalog has always written gluten free. */
export const BADGE_TAGS = `
  vegetarian vegan gf lactose_free halal kosher children new signature bulky donation energy medical tobacco adult`
  .trim()
  .split(" ");

export const PROMOTION_TAGS = ["double_deals", "combo_special_item", "no_targeted_discount"];

/** The label a tag stands for; none for a free word. */
export function labelOfTag(tag: string): LabelId | undefined {
  const word = tag.trim().toLowerCase();
  const label = word === "gf" ? "gluten_free" : word;
  return isLabelId(label) ? label : undefined;
}

const SPICE_LABELS: readonly LabelId[] = ["spicy_mild", "spicy_medium", "spicy_hot"];
const DRINKING_AGE = 18;

/**
 * The labels of an item, in label order. A spice level names how hot and takes the place of a bare "spicy";
 * a minimum age of 18 marks alcohol unless the item is tobacco or for adults.
 */
export function labelsOf({
  tags = [],
  spiceLevel,
  minimumAge,
}: Pick<CatalogItem, "tags" | "spiceLevel" | "minimumAge">): LabelId[] {
  const labels = new Set<LabelId>();
  for (const tag of tags) {
    const label = labelOfTag(tag);
    if (label) labels.add(label);
  }
  if (spiceLevel !== undefined && spiceLevel > 0) {
    labels.delete("spicy");
    const level = SPICE_LABELS[Math.min(spiceLevel, SPICE_LABELS.length) - 1];
    if (level) labels.add(level);
  }
  if ((minimumAge ?? 0) >= DRINKING_AGE && !labels.has("tobacco") && !labels.has("adult"))
    labels.add("alcohol");
  return LABEL_IDS.filter((label) => labels.has(label));
}
