// Where the things that are sold get made.

import type { CatalogEntry } from "./catalog/published";
import { asChoice, asFields, asRows, asText } from "./documents";
import { isModuleOn } from "./modules";
import { getSetting, jsonSetting, useSettingsStore } from "./settings";

export const STATION_OUTPUTS = ["screen", "printer", "both"] as const;

export interface Station {
  id: string;
  name?: string;
  printerId?: string;
  /** Where its tickets go. Unset, a station with a printer prints and shows, one without only shows. */
  output: (typeof STATION_OUTPUTS)[number];
}

export interface RoutingRule {
  match: { catalogItemId?: string | null; sectionId?: string | null; brand?: string | null };
  stationId: string;
}

/** The first is where everything goes that no rule claims. */
export const stations = jsonSetting("stations", (stored): Station[] =>
  asRows(stored).flatMap((row) => {
    if (typeof row.id !== "string") return [];
    const printerId = asText(row.printerId);
    const output = asChoice(row.output, STATION_OUTPUTS) ?? (printerId ? "both" : "screen");
    return { ...row, id: row.id, name: asText(row.name), printerId, output };
  }),
);

/** A station shows its tickets on a screen unless every station prints only. A list that does not parse reads as none. */
export function stationScreensExist(): boolean {
  const all = getSetting(stations);
  return isModuleOn("stations") && (all.length === 0 || all.some(({ output }) => output !== "printer"));
}

export function useStationScreensExist(): boolean {
  return useSettingsStore(stationScreensExist);
}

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

/** Its name as the venue wrote it, else its id. */
export function stationName(all: Station[], stationId: string): string {
  return all.find(({ id }) => id === stationId)?.name?.trim() || stationId;
}
