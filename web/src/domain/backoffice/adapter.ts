// What a master pulls its reference data from: a back office, or its own documents.

import type { ServedRole, StaffUpsert } from "@/native/bindings.gen";
import type { Fields } from "../json-readers";
import type { Daypart } from "../pricing/dayparts";
import type { ServedKioskSkin } from "../services";
import type { VenueIdentity } from "../venue/identity";

export interface SyncAdapter {
  pair(code: string): Promise<Pairing>;
  fetchConfig(): Promise<VenueConfig>;
  /** Given the entity tag of what is held already, it may answer that nothing has changed. */
  fetchCatalog(brand: string, etag?: string): Promise<CatalogAnswer>;
  fetchStaff(): Promise<{ staff: StaffUpsert[]; roles?: ServedRole[] }>;
  /** Never throws: a failure is one of the outcomes. */
  pushClose(close: ClosePayload): Promise<PushOutcome>;
}

export interface Pairing {
  credential: string;
  venueIdentity: {
    name: string;
    connectionId?: string;
    connectionName?: string;
    venueId?: string;
    brands: unknown[];
  };
}

export interface VenueConfig extends VenueIdentity {
  timezone: string;
  channels: string[];
  dayparts: Daypart[];
  businessDateRolloverHour: number;
  currencyDigits?: number;
  apiVersion?: string;
  connectionId?: string;
  skin?: string;
  skinDocument?: Fields;
  kioskSkin?: ServedKioskSkin;
}

/** One document carries every brand. */
export type CatalogAnswer = { kind: "not-modified" } | { kind: "menu"; etag: string; payload: unknown };

/** One business date's figures, the only thing that goes up. */
export interface ClosePayload {
  businessDate: string;
  currency?: string;
  currencyDigits?: number;
  zReportRefs: string[];
  revenue: { brand: string; channel: string; grossMinor: number }[];
  vatMinor: number | null;
  discountsMinor: number;
  compsMinor: number;
  voidsMinor: number;
  tipsMinor: number;
  roundingMinor: number;
  writeOffsMinor: number;
  unsettledMinor: number;
  charges: { id: string; label: string; amountMinor: number }[];
  payments: { method: string; platform?: string; amountMinor: number; tipMinor: number }[];
  itemSales: {
    brand: string;
    itemId: string;
    daypart?: string | null;
    qty: number;
    grossMinor: number;
    netMinor: number;
  }[];
  appVersion: string;
}

export type PushOutcome =
  { outcome: "ok"; warnings: string[] } | { outcome: "retryable" | "needs-manager"; reason: string };

/** The back office no longer accepts this terminal; only pairing again helps. */
export class SyncCredentialRefused extends Error {
  override name = "SyncCredentialRefused";
}
