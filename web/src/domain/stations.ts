// Where the things that are sold get made.

import type { CatalogEntry } from "./catalog/published";
import { asFields, asRows, asText } from "./documents";
import { jsonSetting } from "./settings";

export interface Station {
  id: string;
  name?: string;
}

export interface RoutingRule {
  match: { catalogItemId?: string | null; sectionId?: string | null; brand?: string | null };
  stationId: string;
}

/** The first is where everything goes that no rule claims. */
export const stations = jsonSetting("stations", (stored): Station[] =>
  asRows(stored).flatMap((row) =>
    typeof row.id === "string" ? { ...row, id: row.id, name: asText(row.name) } : [],
  ),
);

export const routing = jsonSetting("routing", (stored): RoutingRule[] =>
  asRows(stored).flatMap(({ match, stationId }) =>
    typeof stationId === "string" ? { match: asFields(match), stationId } : [],
  ),
);

const CLAIMS = ["product", "section", "brand"] as const;

export interface Route {
  stationId: string;
  /** What kind of rule sends it there. */
  source: (typeof CLAIMS)[number] | "default";
}

/** A rule is judged by the narrowest thing that it names, as the engine does. */
function claimOf({ match }: RoutingRule, { brand, section, item }: CatalogEntry) {
  if (typeof match.catalogItemId === "string") return match.catalogItemId === item.id && "product";
  if (typeof match.sectionId === "string") return match.sectionId === section.id && "section";
  return match.brand === brand && "brand";
}

/** The narrowest rule wins, and of equals the last. Packaging goes nowhere. */
export function routeOf(entry: CatalogEntry, all: Station[], rules: RoutingRule[]): Route | undefined {
  if (entry.item.packagingClass) return undefined;
  for (const source of CLAIMS) {
    const rule = rules.findLast((each) => claimOf(each, entry) === source);
    if (rule) return { stationId: rule.stationId, source };
  }
  return { stationId: all[0]?.id ?? "kitchen", source: "default" };
}
