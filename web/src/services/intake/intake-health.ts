// How the order intake is doing on this device, as the settings' status tab and the frame's glyph show it: the
// worst of its issues, from the settings, the enrolment, the bridge's verdict on the credential and the streams.

import type { VenueMapRow } from "@/domain/external-order/intake-config";
import { t } from "@/i18n";
import type { IntakeState } from "./intake-store";

export type HealthSeverity = "ok" | "warn" | "error";

export type HealthIssueKey =
  "unconfigured" | "not_enrolled" | "credential_rejected" | "listing_moved" | "bridge_down" | "stream_down";

export interface HealthIssue {
  key: HealthIssueKey;
  severity: Exclude<HealthSeverity, "ok">;
  /** The labels of the streams concerned, joined, and their number. */
  values: { brands?: string; count?: number };
}

export interface IntakeHealth {
  /** False where intake is off or this device is not the master: nothing to show. */
  active: boolean;
  severity: HealthSeverity;
  /** Worst first. */
  issues: HealthIssue[];
}

export interface HealthInput {
  enabled: boolean;
  isMaster: boolean;
  baseUrl: string;
  venueMap: readonly VenueMapRow[];
  enrolled: boolean;
  state: Pick<IntakeState, "streams" | "credentialRejected" | "platformVenues">;
}

const RANK: Record<HealthSeverity, number> = { ok: 0, warn: 1, error: 2 };

export const worstOf = (severities: readonly HealthSeverity[]): HealthSeverity =>
  severities.reduce<HealthSeverity>((worst, next) => (RANK[next] > RANK[worst] ? next : worst), "ok");

const INACTIVE: IntakeHealth = { active: false, severity: "ok", issues: [] };

/** A bridge venue as staff know it: its first listing's name, else its brands, else its id. */
export function streamLabel(
  bridgeVenueId: string,
  venueMap: readonly VenueMapRow[],
  platformVenues: IntakeState["platformVenues"],
): string {
  const [first] = platformVenues[bridgeVenueId] ?? [];
  const name = typeof first?.venueName === "string" ? first.venueName.trim() : "";
  if (name) return name;
  const brands = venueMap.find((row) => row.bridgeVenueId === bridgeVenueId)?.brands ?? [];
  return brands.length > 0 ? brands.join(" / ") : bridgeVenueId;
}

export function intakeHealth({
  enabled,
  isMaster,
  baseUrl,
  venueMap,
  enrolled,
  state,
}: HealthInput): IntakeHealth {
  if (!enabled || !isMaster) return INACTIVE;
  const issues = healthIssues(baseUrl, venueMap, enrolled, state);
  issues.sort((a, b) => RANK[b.severity] - RANK[a.severity]);
  return { active: true, severity: worstOf(issues.map((issue) => issue.severity)), issues };
}

function healthIssues(
  baseUrl: string,
  venueMap: readonly VenueMapRow[],
  enrolled: boolean,
  { streams, credentialRejected, platformVenues }: HealthInput["state"],
): HealthIssue[] {
  if (baseUrl === "" || venueMap.length === 0) return [{ key: "unconfigured", severity: "warn", values: {} }];
  if (!enrolled) return [{ key: "not_enrolled", severity: "error", values: {} }];
  if (credentialRejected) return [{ key: "credential_rejected", severity: "error", values: {} }];

  const label = (venue: string) => streamLabel(venue, venueMap, platformVenues);
  const named = (venues: string[]) => ({ brands: venues.map(label).join(", ") || "—", count: venues.length });
  const entries = Object.entries(streams);
  const moved = entries.filter(([, state]) => state === "out_of_scope").map(([venue]) => venue);
  const others = entries.filter(([, state]) => state !== "out_of_scope");
  const notLive = others.filter(([, state]) => state !== "live").map(([venue]) => venue);

  const issues: HealthIssue[] = [];
  if (moved.length > 0) issues.push({ key: "listing_moved", severity: "error", values: named(moved) });
  const allDown =
    others.length > 0 &&
    notLive.length === others.length &&
    others.every(([, state]) => state === "reconnecting" || state === "closed");
  if (allDown) issues.push({ key: "bridge_down", severity: "error", values: {} });
  else if (notLive.length > 0 || (entries.length === 0 && moved.length === 0)) {
    issues.push({
      key: "stream_down",
      severity: "warn",
      values: { brands: notLive.map(label).join(", ") || "—", count: Math.max(notLive.length, 1) },
    });
  }
  return issues;
}

/** The issue in the user's words. */
export function healthIssueText(issue: HealthIssue): string {
  return t(`tessaron.intake_settings.health.${issue.key}`, issue.values);
}
