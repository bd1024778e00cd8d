// The anonymous usage report: what a master tells its maker once a day, built from figures that say where it
// runs and roughly how large the venue is, never an order, an amount or a name.

import { DAY_MS } from "@/domain/calendar";
import { switchSetting } from "@/domain/settings";
import type { Activity, DeviceView, InstallIdentity, Sizes } from "@/native/bindings.gen";
import { venueSettings } from "@/native/settings.gen";

const REPORT_VERSION = 1;
const QUEUE_LENGTH = 7;

export interface UsageReport {
  v: typeof REPORT_VERSION;
  installId: string;
  sentAt: string;
  appVersion: string;
  skin: string;
  channel: string;
  os: string;
  arch: string;
  country: string | null;
  timezone: string | null;
  currency: string | null;
  uiLanguage: string;
  osLanguage: string | null;
  adapter: "orvo" | "standalone";
  fiscal: string;
  plugins: string[];
  devices: number;
  installAgeDays: number;
  activity: Activity;
  catalogSize: string;
  staffSize: string;
  printer: string;
}

/** What a report says of this build and window, which the device cannot tell. */
export interface BuildFacts {
  appVersion: string;
  skin: string;
  channel: string;
  uiLanguage: string;
  osLanguage: string | undefined;
}

/** Everything a report is made from, as the device answered it. Venue settings are their stored texts. */
export interface ReportFacts extends BuildFacts {
  identity: InstallIdentity;
  activity: Activity;
  /** Missing when they could not be counted: they count as none. */
  sizes: Sizes | undefined;
  country: string | null;
  timezone: string | null;
  currency: string | null;
  fiscalPath: string | null;
  adapter: "orvo" | "standalone";
  modulesOn: string[];
  devices: DeviceView[] | undefined;
  printerTransport: string | undefined;
}

/** The upper bounds of each bucket but the last, with its name. */
const CATALOG_BUCKETS: [number, string][] = [
  [0, "0"],
  [49, "1-49"],
  [299, "50-299"],
  [999, "300-999"],
];
const STAFF_BUCKETS: [number, string][] = [
  [0, "0"],
  [1, "1"],
  [5, "2-5"],
  [15, "6-15"],
];

function bucket(count: number, buckets: [number, string][], above: string): string {
  return buckets.find(([most]) => count <= most)?.[1] ?? above;
}

export const catalogBucket = (items: number) => bucket(items, CATALOG_BUCKETS, "1000+");
export const staffBucket = (staff: number) => bucket(staff, STAFF_BUCKETS, "16+");

/** A setting's text read as JSON: a JSON string gives its content, text that is no JSON itself, trimmed. */
function settingText(stored: string | null | undefined): string | undefined {
  if (stored == null) return undefined;
  let text: string;
  try {
    const parsed: unknown = JSON.parse(stored);
    if (typeof parsed !== "string") return undefined;
    text = parsed.trim();
  } catch {
    text = stored.trim();
  }
  return text || undefined;
}

function lettersOf(text: string | undefined, length: number): string | null {
  return text && new RegExp(`^[A-Za-z]{${length}}$`).test(text) ? text.toUpperCase() : null;
}

const NO_FISCAL_DEVICE = new Set(["none", "manual", "bank_terminal"]);

function fiscalOf(path: string | undefined): string {
  return !path || NO_FISCAL_DEVICE.has(path) ? "none" : path;
}

/** Whole days since the install was made: 0 when that cannot be read, never below 0. */
export function installAgeDays(createdAt: string, now: Date): number {
  const created = Date.parse(createdAt);
  if (Number.isNaN(created)) return 0;
  return Math.max(0, Math.floor((now.getTime() - created) / DAY_MS));
}

/** Whether the venue shares its usage figures: on until it stores `false`. */
export const usageSharing = switchSetting(venueSettings.telemetryEnabled);

export function buildReport(facts: ReportFacts, now: Date): UsageReport {
  const activeDevices = facts.devices?.filter((device) => device.active).length ?? 0;
  return {
    v: REPORT_VERSION,
    installId: facts.identity.installId,
    sentAt: now.toISOString(),
    appVersion: facts.appVersion,
    skin: facts.skin,
    channel: facts.channel,
    os: facts.identity.os,
    arch: facts.identity.arch,
    country: lettersOf(settingText(facts.country), 2),
    timezone: settingText(facts.timezone) ?? null,
    currency: lettersOf(settingText(facts.currency), 3),
    uiLanguage: facts.uiLanguage,
    osLanguage: facts.osLanguage?.trim() || null,
    adapter: facts.adapter,
    fiscal: fiscalOf(settingText(facts.fiscalPath)),
    plugins: [...new Set(facts.modulesOn)].sort(),
    // The device list holds the master itself.
    devices: Math.max(1, activeDevices),
    installAgeDays: installAgeDays(facts.identity.createdAt, now),
    activity: facts.activity,
    catalogSize: catalogBucket(facts.sizes?.catalogItems ?? 0),
    staffSize: staffBucket(facts.sizes?.staff ?? 0),
    printer: facts.printerTransport ?? "none",
  };
}

const dayOf = (report: UsageReport) => report.sentAt.slice(0, 10);

/** The queue with today's report in place of any earlier one of the same day, oldest first, a week long. */
export function enqueue(queue: readonly UsageReport[], report: UsageReport): UsageReport[] {
  return [...queue.filter((queued) => dayOf(queued) !== dayOf(report)), report]
    .sort((a, b) => (a.sentAt < b.sentAt ? -1 : a.sentAt > b.sentAt ? 1 : 0))
    .slice(-QUEUE_LENGTH);
}

const REPORT_KEYS = Object.keys(
  buildReport(
    {
      identity: { installId: "", createdAt: "", os: "", arch: "" },
      activity: "unused",
      sizes: undefined,
      appVersion: "",
      skin: "",
      channel: "",
      uiLanguage: "",
      osLanguage: undefined,
      country: null,
      timezone: null,
      currency: null,
      fiscalPath: null,
      adapter: "standalone",
      modulesOn: [],
      devices: undefined,
      printerTransport: undefined,
    },
    new Date(0),
  ),
) as (keyof UsageReport)[];

/**
 * A stored report with its keys back in the report's order, which the device store does not keep. Anything
 * that is no report is none.
 */
export function storedReport(stored: unknown): UsageReport | undefined {
  if (typeof stored !== "object" || stored === null || typeof (stored as UsageReport).sentAt !== "string")
    return undefined;
  const entries = REPORT_KEYS.filter((key) => key in stored).map((key) => [
    key,
    (stored as UsageReport)[key],
  ]);
  return Object.fromEntries(entries) as UsageReport;
}

/** What the device store held, with anything that is no report left out. */
export function readQueue(stored: unknown): UsageReport[] {
  if (!Array.isArray(stored)) return [];
  return stored.flatMap((entry) => storedReport(entry) ?? []);
}
