// What the bridge's adapter for a platform declares it can do: its API sets merged into one table of endpoints
// and one of webhooks, each at the weakest status that any set gives it.

import { asFields, asList, asText } from "@/domain/json-readers";

const COVERAGE_STATUSES = ["not_planned", "deferred", "partial", "live"] as const;
export type CoverageStatus = (typeof COVERAGE_STATUSES)[number];

/** The order of the platforms wherever they are listed together. */
export const PLATFORM_ORDER = ["wolt", "glovo", "bolt", "deliveroo", "ubereats", "direct"] as const;

/** An endpoint or a webhook as one set declares it. */
interface Declared {
  /** "GET /orders" for an endpoint, the name for a webhook. */
  key: string;
  method?: string;
  path?: string;
  summary: string;
  status: CoverageStatus;
  note?: string;
}

export interface CoverageEntry extends Declared {
  /** The sets disagree on its status. */
  varies: boolean;
  /** The sets that publish it. */
  sets: string[];
}

export interface MergedCoverage {
  sets: { name: string; version?: string }[];
  endpoints: CoverageEntry[];
  /** None when no set declares what it hears. */
  webhooks: CoverageEntry[] | undefined;
}

const statusOf = (value: unknown): CoverageStatus | undefined =>
  COVERAGE_STATUSES.find((status) => status === value);

function merge(entries: { set: string; entry: Declared }[]): CoverageEntry[] {
  const merged = new Map<string, CoverageEntry>();
  for (const { set, entry } of entries) {
    const known = merged.get(entry.key);
    if (!known) {
      merged.set(entry.key, { ...entry, varies: false, sets: [set] });
      continue;
    }
    if (!known.sets.includes(set)) known.sets.push(set);
    if (entry.status !== known.status) known.varies = true;
    if (COVERAGE_STATUSES.indexOf(entry.status) < COVERAGE_STATUSES.indexOf(known.status)) {
      known.status = entry.status;
      known.note = entry.note;
    }
  }
  return [...merged.values()];
}

/** Reads and merges a list of API sets; unreadable entries are left out. */
export function mergeCoverage(apiSets: readonly unknown[]): MergedCoverage {
  const sets: MergedCoverage["sets"] = [];
  const endpoints: { set: string; entry: Declared }[] = [];
  const webhooks: { set: string; entry: Declared }[] = [];
  let declaresWebhooks = false;
  for (const raw of apiSets) {
    const apiSet = asFields(raw);
    const name = asText(apiSet.specName)?.trim();
    if (!name) continue;
    const version = asText(apiSet.specVersion)?.trim();
    sets.push({ name, ...(version && { version }) });
    for (const endpoint of asList(apiSet.endpoints).map(asFields)) {
      const method = asText(endpoint.method)?.toUpperCase();
      const path = asText(endpoint.path);
      const status = statusOf(endpoint.status);
      if (!method || !path || !status) continue;
      const note = asText(endpoint.note);
      const summary = asText(endpoint.summary) ?? "";
      endpoints.push({ set: name, entry: { key: `${method} ${path}`, method, path, summary, status, note } });
    }
    if (Array.isArray(apiSet.webhooks)) {
      declaresWebhooks = true;
      for (const webhook of apiSet.webhooks.map(asFields)) {
        const key = asText(webhook.name);
        const status = statusOf(webhook.status);
        if (!key || !status) continue;
        const summary = asText(webhook.summary) ?? "";
        webhooks.push({ set: name, entry: { key, summary, status, note: asText(webhook.note) } });
      }
    }
  }
  return { sets, endpoints: merge(endpoints), webhooks: declaresWebhooks ? merge(webhooks) : undefined };
}

/** The distinct summaries of the endpoints and webhooks in each status. */
export function summariesByStatus(coverage: MergedCoverage): Record<CoverageStatus, string[]> {
  const all = [...coverage.endpoints, ...(coverage.webhooks ?? [])];
  return Object.fromEntries(
    COVERAGE_STATUSES.map((status) => [
      status,
      [
        ...new Set(
          all.filter((entry) => entry.status === status && entry.summary).map((entry) => entry.summary),
        ),
      ],
    ]),
  ) as Record<CoverageStatus, string[]>;
}

/** "Food" and "Stores" for the two Bolt sets; any other set by its name. */
export const setLabel = (name: string) =>
  name === "BoltFoodAPI" ? "Food" : name === "BoltStoresAPI" ? "Stores" : name;

/** The platforms of the venue's listings and of the bridge, in the connection table's order, others last. */
export function coveragePlatforms(listed: readonly string[], offered: readonly string[]): string[] {
  const all = [...new Set([...listed, ...offered])];
  const rank = (platform: string) => {
    const index = (PLATFORM_ORDER as readonly string[]).indexOf(platform);
    return index < 0 ? PLATFORM_ORDER.length : index;
  };
  return all.sort((a, b) => rank(a) - rank(b));
}

/** A platform's coverage: the first listing that declares one, else the bridge's platform list. */
export function coverageOf(
  platform: string,
  listings: readonly { platform: string; apiCoverage?: unknown }[],
  offered: readonly { platform: string; apiCoverage?: unknown }[],
): unknown[] | undefined {
  const declared = [...listings, ...offered].find(
    (entry) =>
      entry.platform === platform && Array.isArray(entry.apiCoverage) && entry.apiCoverage.length > 0,
  );
  return declared ? (declared.apiCoverage as unknown[]) : undefined;
}
