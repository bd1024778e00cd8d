// Changes to one group of options. Each keeps its defaults in step.

import type { ExtrasGroup } from "@/domain/catalog/types";
import { toggled, unlessEmpty } from "@/domain/lists";
import { type LocalizedText, resolveText } from "@/domain/localized";
import { freeSlug } from "@/domain/slugs";

const slugsOf = (entries: readonly { slug: string }[]) => entries.map(({ slug }) => slug);

export function newGroup(others: readonly ExtrasGroup[], label: LocalizedText): ExtrasGroup {
  return { slug: freeSlug("extras", "group", slugsOf(others)), label, type: "choose-any", options: [] };
}

export function withType(group: ExtrasGroup, type: ExtrasGroup["type"]): ExtrasGroup {
  return { ...group, type, defaults: type === "choose-one" ? group.defaults?.slice(0, 1) : group.defaults };
}

export function withDefault(group: ExtrasGroup, slug: string, on: boolean): ExtrasGroup {
  const kept = group.type === "choose-one" && on ? [] : group.defaults;
  return { ...group, defaults: unlessEmpty(toggled(kept, slug, on)) };
}

export function withNewOption(group: ExtrasGroup): ExtrasGroup {
  const option = {
    slug: freeSlug("option", "option", slugsOf(group.options)),
    label: {},
    priceDeltaMinor: 0,
  };
  return { ...group, options: [...group.options, option] };
}

export function withoutOption(group: ExtrasGroup, slug: string): ExtrasGroup {
  return {
    ...withDefault(group, slug, false),
    options: group.options.filter((option) => option.slug !== slug),
  };
}

/** A shared group is given its lasting slug, from its name, when it is first saved. */
export function withLastingSlugs(
  groups: ExtrasGroup[],
  stored: ExtrasGroup[],
  language: string,
): ExtrasGroup[] {
  const storedSlugs = slugsOf(stored);
  const taken = new Set(storedSlugs);
  return groups.map((group) => {
    if (storedSlugs.includes(group.slug)) return group;
    const slug = freeSlug(resolveText(group.label, language), "group", taken);
    taken.add(slug);
    return { ...group, slug };
  });
}
