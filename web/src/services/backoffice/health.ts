// Whether what goes to and comes from the back office is getting through.

import {
  AUTH_REFUSED_KEY,
  BACKOFFICE_QUERY,
  SYNC_KEYS,
  storedNumber,
  syncAdapterKind,
} from "@/domain/backoffice/connection";
import { HOUR_MS } from "@/domain/calendar";
import { useNative } from "@/native/query";
import { getItem } from "@/native/store";
import { menuSyncStatus } from "./catalog-sync";
import { SUPPORTED_API_VERSION } from "./client";
import { closeQueueQuery } from "./closes";

export type Severity = "ok" | "warn" | "error";
export type ApiVerdict = "ok" | "unknown" | "stale" | "ahead" | "unsupported";

export interface HealthFacts {
  lastSuccessAt?: number;
  lastFailureAt?: number;
  failStreak: number;
  refusedAt?: number;
  closes: { businessDate: string; status: string; attempts: number }[];
  api: ApiVerdict;
  connectionMismatch?: string;
}

export interface HealthIssue {
  /** Also names its text, below `tessaron.backoffice.health`. */
  key: string;
  severity: Severity;
  values?: { count?: number; date?: string; connection?: string };
}

export interface BackofficeHealth {
  configured: boolean;
  severity: Severity;
  issues: HealthIssue[];
  lastSuccessAt?: number;
}

export function compareApiVersion(served: string | undefined, supported: string | undefined): ApiVerdict {
  if (!supported) return "ok";
  const [theirs, ours] = [served, supported].map((version) => /^(\d+)\.(\d+)/.exec(version ?? ""));
  if (!theirs || !ours) return "unknown";
  if (Number(theirs[1]) !== Number(ours[1])) return "unsupported";
  const lead = Number(theirs[2]) - Number(ours[2]);
  if (lead === 0) return "ok";
  return lead < 0 ? "stale" : "ahead";
}

function isUnreachable({ failStreak, lastFailureAt, lastSuccessAt }: HealthFacts, now: number): boolean {
  if (failStreak < 2 || lastFailureAt === undefined) return false;
  return lastSuccessAt === undefined || (lastFailureAt > lastSuccessAt && now - lastSuccessAt > HOUR_MS);
}

export function backofficeHealthReport(facts: HealthFacts, now: number): BackofficeHealth {
  const issues: HealthIssue[] = [];
  const report = (key: string, severity: Severity, values?: HealthIssue["values"]) =>
    issues.push({ key, severity, values });
  const reportCloses = (key: string, severity: Severity, closes: HealthFacts["closes"]) => {
    const dates = closes.map(({ businessDate }) => businessDate).sort();
    if (dates.length > 0) report(key, severity, { count: dates.length, date: dates[0] });
  };
  const rejected = facts.closes.filter(({ status }) => status === "rejected");
  const failing = facts.closes.filter(({ status, attempts }) => status === "pending" && attempts > 0);
  const refused = facts.refusedAt !== undefined && (facts.lastSuccessAt ?? -1) < facts.refusedAt;

  if (facts.api === "unsupported") report("api_unsupported", "error");
  reportCloses("close_rejected", "error", rejected);
  reportCloses("close_failing", "warn", failing);
  if (refused) report("credential_refused", "error");
  else if (isUnreachable(facts, now)) report("unreachable", "warn", { count: facts.failStreak });
  if (facts.api === "stale") report("api_stale", "warn");
  if (facts.connectionMismatch)
    report("connection_mismatch", "warn", { connection: facts.connectionMismatch });

  const worst = (["error", "warn"] as const).find((level) =>
    issues.some(({ severity }) => severity === level),
  );
  return { configured: true, severity: worst ?? "ok", issues, lastSuccessAt: facts.lastSuccessAt };
}

async function backofficeHealth(): Promise<BackofficeHealth> {
  if ((await syncAdapterKind()) !== "orvo") return { configured: false, severity: "ok", issues: [] };
  const facts: HealthFacts = {
    ...(await menuSyncStatus()),
    refusedAt: await storedNumber(AUTH_REFUSED_KEY),
    closes: await closeQueueQuery.read(),
    api: compareApiVersion(await getItem<string>(SYNC_KEYS.apiVersion), SUPPORTED_API_VERSION),
    connectionMismatch: await getItem<string>(SYNC_KEYS.connectionMismatch),
  };
  return backofficeHealthReport(facts, Date.now());
}

export function useBackofficeHealth(): BackofficeHealth | undefined {
  return useNative({ key: [BACKOFFICE_QUERY, "health"], read: backofficeHealth, refreshMs: 60_000 }).data;
}
