// Where the things that are sold get made.

import { t } from "@/i18n";
import { venueSettings } from "@/native/settings.gen";
import type { CatalogEntry } from "./catalog/published";
import { asChoice, asInteger, asText } from "./json-readers";
import { isModuleOn } from "./modules";
import { documentSetting, getSetting, integerSetting, storedText, useSettingsStore } from "./settings";

export const STATION_OUTPUTS = ["screen", "printer", "both"] as const;

export interface Station {
  id: string;
  name?: string;
  description?: string;
  printerId?: string;
  /** Where its tickets go. Unset, a station with a printer prints and shows, one without only shows. */
  output: (typeof STATION_OUTPUTS)[number];
}

/** Where every line goes while the venue lists no station: the engine sends them there too. */
const KITCHEN_STATION_ID = "kitchen";

/** The one station of a venue that had none, so that its tickets and calls carry a name ("[Kitchen]"). */
export function firstStation(name: string): Station {
  return { id: KITCHEN_STATION_ID, name, output: "screen" };
}

export interface RoutingRule {
  match: { catalogItemId?: string | null; sectionId?: string | null; brand?: string | null };
  stationId: string;
}

/** The first is where everything goes that no rule claims. */
export const stations = documentSetting(venueSettings.stations, (stored): Station[] =>
  stored.map((row) => {
    const printerId = asText(row.printerId);
    const output = asChoice(row.output, STATION_OUTPUTS) ?? (printerId ? "both" : "screen");
    const description = asText(row.description);
    return { ...row, id: row.id, name: asText(row.name), description, printerId, output };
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

export const routing = documentSetting(venueSettings.routing, (stored): RoutingRule[] =>
  stored.map(({ match, stationId }) => ({ match: { ...match }, stationId })),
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
  return { stationId: all[0]?.id ?? KITCHEN_STATION_ID, source: "default" };
}

/**
 * Its name as the venue wrote it, else its id. The station that a venue listing none sends everything to reads as
 * the first run would have named it, in the screen's language, never as its bare id.
 */
export function stationName(all: Station[], stationId: string): string {
  const written = all.find(({ id }) => id === stationId)?.name?.trim();
  if (written) return written;
  return stationId === KITCHEN_STATION_ID ? t("tessaron.first_run.kitchen_station") : stationId;
}

const TWINS = {
  ageThresholds: [venueSettings.ageThresholds, venueSettings.kdsAgeThresholds],
  bumpGraceSeconds: [venueSettings.bumpGraceSeconds, venueSettings.kdsBumpGraceSeconds],
  acceptIntake: [venueSettings.stationsAcceptIntake, venueSettings.kdsAcceptIntake],
} as const;

/** A station setting, or its older "kds." twin while it has none of its own. */
function stationText(name: keyof typeof TWINS): string | undefined {
  const [setting, older] = TWINS[name];
  return storedText(setting) ?? storedText(older);
}

export interface AgeThresholds {
  /** Minutes after which a card turns amber, and red. */
  amberMin: number;
  redMin: number;
}

export const DEFAULT_AGE_THRESHOLDS: AgeThresholds = { amberMin: 8, redMin: 15 };

const positive = (value: number | null | undefined) => (value && value > 0 ? value : undefined);

// Parsed once per text, so that a screen that follows it is not drawn again for nothing. The older key's text
// reads as the newer's, whose declaration it shares.
const thresholdsText = documentSetting(
  venueSettings.ageThresholds,
  ({ amberMin, redMin }): AgeThresholds => ({
    amberMin: positive(amberMin) ?? DEFAULT_AGE_THRESHOLDS.amberMin,
    redMin: positive(redMin) ?? DEFAULT_AGE_THRESHOLDS.redMin,
  }),
);

/** How station screens colour a card's age. A value that is missing or not above 0 is its default. */
export function ageThresholds(): AgeThresholds {
  return thresholdsText.parse(stationText("ageThresholds"));
}

export function useAgeThresholds(): AgeThresholds {
  return useSettingsStore(ageThresholds);
}

export const BUMP_GRACE_RANGE_SECONDS = { min: 1, max: 120 } as const;

/** How long a bump can be undone, as stored; nothing when no sound value is stored. */
export function bumpGraceSeconds(): number | undefined {
  const text = stationText("bumpGraceSeconds")?.trim() ?? "";
  return /^\d+$/.test(text)
    ? asInteger(Number(text), BUMP_GRACE_RANGE_SECONDS.min, BUMP_GRACE_RANGE_SECONDS.max)
    : undefined;
}

const undoGrace = integerSetting(venueSettings.bumpGraceSeconds);

/**
 * How long a bump can be undone, in seconds, read as the master reads it when it takes the undo: the older key
 * counts only while the newer has no text at all, and a text that is no whole number reads as 10.
 */
export function undoGraceSeconds(): number {
  return undoGrace.parse(
    storedText(venueSettings.bumpGraceSeconds) ?? storedText(venueSettings.kdsBumpGraceSeconds),
  );
}

export function useUndoGraceSeconds(): number {
  return useSettingsStore(undoGraceSeconds);
}

/** Who decides online orders: "front", "expo" or "station:" and a station's id. */
export type DecisionPoint = "front" | "expo" | `station:${string}`;

export function decisionPoint(): DecisionPoint {
  const point = storedText(venueSettings.intakeDecisionPoint)?.trim() ?? "";
  if (point === "expo" || point.startsWith("station:")) return point as DecisionPoint;
  return !point && stationText("acceptIntake")?.trim() === "true" ? "expo" : "front";
}

export function useDecisionPoint(): DecisionPoint {
  return useSettingsStore(decisionPoint);
}

/** Whether a screen decides online orders: the expo view for "expo", or the screen of the named station. */
export function isDecisionPoint(point: DecisionPoint, selectedStationId: string | undefined): boolean {
  if (point === "front") return false;
  return selectedStationId === undefined ? point === "expo" : point === `station:${selectedStationId}`;
}
