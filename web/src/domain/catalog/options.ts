// Choosing among an item's options, and the modifiers that a choice puts on a line.

import type { ItemModifier } from "@/native/bindings.gen";
import { resolveText } from "../localized";
import { listedOptionDelta, type PriceList } from "../pricing/price-lists";
import { getSetting } from "../settings";
import { catalogLanguages } from "./languages";
import type { CatalogItem, ExtrasGroup } from "./types";

/** The slugs of the chosen options, by group. */
export type Selection = Readonly<Record<string, readonly string[]>>;

/** The item comes with it, so that leaving it out is what the kitchen has to be told. */
export function isIncluded(group: ExtrasGroup, slug: string): boolean {
  return group.type !== "choose-one" && (group.defaults ?? []).includes(slug);
}

export function isChosen(selection: Selection, group: ExtrasGroup, slug: string): boolean {
  return selection[group.slug]?.includes(slug) ?? false;
}

function select(item: CatalogItem, wanted: (group: ExtrasGroup, slug: string) => boolean): Selection {
  const groups = (item.modifications ?? []).map((group) => {
    const slugs = group.options.map(({ slug }) => slug).filter((slug) => wanted(group, slug));
    return [group.slug, group.type === "choose-one" ? slugs.slice(0, 1) : slugs];
  });
  return Object.fromEntries(groups);
}

export function defaultSelection(item: CatalogItem): Selection {
  return select(item, (group, slug) => (group.defaults ?? []).includes(slug));
}

/** The selection that a line's modifiers stand for. */
export function selectionOf(item: CatalogItem, modifiers: readonly ItemModifier[]): Selection {
  return select(item, (group, slug) => {
    const modifier = modifiers.find(
      ({ groupId, modifierId }) => groupId === group.slug && modifierId === slug,
    );
    return modifier ? modifier.kind !== "remove" : isIncluded(group, slug);
  });
}

export function toggleOption(selection: Selection, group: ExtrasGroup, slug: string): Selection {
  const chosen = selection[group.slug] ?? [];
  const onlyOne = group.type === "choose-one";
  if (!chosen.includes(slug)) return { ...selection, [group.slug]: onlyOne ? [slug] : [...chosen, slug] };
  if (onlyOne && group.required) return selection;
  return { ...selection, [group.slug]: chosen.filter((each) => each !== slug) };
}

export function lacksChoice(selection: Selection, group: ExtrasGroup): boolean {
  return group.required === true && group.options.length > 0 && !selection[group.slug]?.length;
}

/** What differs from the item as it comes, named in the catalog's base language and priced by the list. */
export function modifiersOf(
  item: CatalogItem,
  selection: Selection,
  list: PriceList | undefined,
): ItemModifier[] {
  const baseLanguage = getSetting(catalogLanguages)[0] ?? "en";
  return (item.modifications ?? []).flatMap((group) =>
    group.options
      .filter(({ slug }) => isChosen(selection, group, slug) !== isIncluded(group, slug))
      .map((option) => ({
        groupId: group.slug,
        modifierId: option.slug,
        name: resolveText(option.label, baseLanguage) || option.slug,
        priceDeltaMinor: listedOptionDelta(list, item.id, option.priceDeltaMinor ?? 0),
        kind: isIncluded(group, option.slug) ? "remove" : "add",
      })),
  );
}
