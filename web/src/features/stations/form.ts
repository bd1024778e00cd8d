// The Stations page's form: what is stored, what blocks saving, and the seven settings it writes.

import { removeAt, replaceAt } from "@/domain/lists";
import { isModuleOn } from "@/domain/modules";
import { entry, getSetting, type SettingChange, storedText } from "@/domain/settings";
import {
  ageThresholds,
  BUMP_GRACE_RANGE_SECONDS,
  type DecisionPoint,
  decisionPoint,
  type RoutingRule,
  routing,
  type Station,
  stations,
} from "@/domain/stations";
import { venueSettings } from "@/native/settings.gen";

export interface StationsForm {
  enabled: boolean;
  stations: Station[];
  routing: RoutingRule[];
  /** As typed: whole minutes and seconds. */
  amberMin: string;
  redMin: string;
  bumpGraceSeconds: string;
  decision: DecisionPoint;
}

const DEFAULT_BUMP_GRACE_SECONDS = "10";

export function storedForm(): StationsForm {
  const { amberMin, redMin } = ageThresholds();
  const grace = storedText(venueSettings.bumpGraceSeconds) ?? storedText(venueSettings.kdsBumpGraceSeconds);
  return {
    enabled: isModuleOn("stations"),
    stations: getSetting(stations),
    routing: getSetting(routing),
    amberMin: String(amberMin),
    redMin: String(redMin),
    bumpGraceSeconds: grace?.trim() || DEFAULT_BUMP_GRACE_SECONDS,
    decision: decisionPoint(),
  };
}

/** Whether the venue ever set stations up, which decides how the page offers them while they are off. */
export function isConfigured(): boolean {
  return getSetting(stations).length > 0 || getSetting(routing).length > 0;
}

export type RuleKind = "catalogItemId" | "sectionId" | "brand";

export const RULE_KINDS: readonly RuleKind[] = ["catalogItemId", "sectionId", "brand"];

/** The one thing a rule names; a rule that names none reads as a section rule without a value. */
export function ruleMatch({ match }: RoutingRule): { kind: RuleKind; value: string } {
  const kind = RULE_KINDS.find((each) => typeof match[each] === "string") ?? "sectionId";
  return { kind, value: match[kind] ?? "" };
}

const wholePositive = (text: string) => /^\s*\d+\s*$/.test(text) && Number(text) > 0;

/**
 * What blocks saving, in the order shown: fixed English texts for the stations and rules, and keys of the
 * page's texts for the rest. Nothing is checked while the module is off.
 */
export function stationProblems(form: StationsForm): { text?: string; key?: string }[] {
  if (!form.enabled) return [];
  const ids = form.stations.map(({ id }) => id.trim());
  const known = new Set(ids);
  const problems: { text?: string; key?: string }[] = [];
  if (ids.some((id) => !id)) problems.push({ text: "every station needs an id" });
  if (known.size < ids.length) problems.push({ text: "station ids must be unique" });
  if (form.routing.some((rule) => !ruleMatch(rule).value.trim() || !rule.stationId))
    problems.push({ text: "every routing rule needs a match and a station" });
  if (form.routing.some((rule) => rule.stationId && !known.has(rule.stationId)))
    problems.push({ text: "a routing rule points at a station that does not exist" });

  const { amberMin, redMin, bumpGraceSeconds } = form;
  const thresholdsSound = wholePositive(amberMin) && wholePositive(redMin);
  if (!thresholdsSound) problems.push({ key: "problem_thresholds" });
  if (thresholdsSound && Number(redMin) <= Number(amberMin))
    problems.push({ key: "problem_red_after_amber" });
  const grace = Number(bumpGraceSeconds);
  const { min, max } = BUMP_GRACE_RANGE_SECONDS;
  if (!/^\s*\d+\s*$/.test(bumpGraceSeconds) || grace < min || grace > max)
    problems.push({ key: "problem_grace" });

  if (form.decision.startsWith("station:")) {
    const id = form.decision.slice("station:".length);
    if (!form.stations.some((station) => station.id.trim() === id && station.output !== "printer"))
      problems.push({ key: "decision_missing" });
  }
  return problems;
}

/** The seven settings, in the order in which they are written together. */
export function formChanges(form: StationsForm): SettingChange[] {
  const stationRows = form.stations.map((station) => ({ ...station, id: station.id.trim() }));
  const thresholds = { amberMin: Number(form.amberMin), redMin: Number(form.redMin) };
  const grace = form.bumpGraceSeconds.trim();
  return [
    entry(venueSettings.stations, stationRows),
    entry(venueSettings.routing, form.routing),
    entry(venueSettings.stationsEnabled, form.enabled),
    entry(venueSettings.ageThresholds, thresholds),
    entry(venueSettings.bumpGraceSeconds, grace ? Number(grace) : undefined),
    entry(venueSettings.stationsAcceptIntake, form.decision !== "front"),
    entry(venueSettings.intakeDecisionPoint, form.decision),
  ];
}

/** Puts these items on one station, or back on whatever the other rules say when `stationId` is none. */
export function assignItems(
  rules: readonly RoutingRule[],
  itemIds: readonly string[],
  stationId: string | undefined,
) {
  const moved = new Set(itemIds);
  const kept = rules.filter(
    ({ match }) => !(typeof match.catalogItemId === "string" && moved.has(match.catalogItemId)),
  );
  if (stationId === undefined) return kept;
  return [...kept, ...itemIds.map((catalogItemId) => ({ match: { catalogItemId }, stationId }))];
}

type ListKey = "stations" | "routing";

/** The edits of one list of the form: a row changed in place, a row taken out, a row added at the end. */
export function listEdits<Key extends ListKey>(
  form: StationsForm,
  patch: (changes: Partial<StationsForm>) => void,
  key: Key,
) {
  type Row = StationsForm[Key][number];
  const rows = form[key] as readonly Row[];
  const write = (next: Row[]) => patch({ [key]: next } as Partial<StationsForm>);
  return {
    change: (index: number, row: Row) => write(replaceAt(rows, index, row)),
    remove: (index: number) => write(removeAt(rows, index)),
    add: (row: Row) => write([...rows, row]),
  };
}
