// The listing's own calls at the bridge that the listing page makes besides its settings: the store's status, the
// opening times, the platform credentials and the deductions. Each goes through this master's session.

import type { OpeningWindow } from "@/domain/external-order/listing-hours";
import type { BridgeClient } from "@/services/order-bridge/bridge-client";
import { listingPath } from "@/services/order-bridge/platform-catalog";
import {
  anything,
  boolean,
  integer,
  list,
  literal,
  nullable,
  openRecord,
  optional,
  type Read,
  record,
  text,
} from "@/services/order-bridge/shapes";

const statusAnswer = record({ status: anything });
const stored = record({
  stored: literal(true),
  check: optional(record({ ok: boolean, detail: optional(nullable(text)) })),
  idsCheck: optional(record({ ok: boolean, detail: optional(nullable(text)) })),
  externalIdsApplied: optional(boolean),
});
const removed = record({ removed: literal(true) });
const deduction = openRecord({
  id: text,
  orderExternalId: optional(nullable(text)),
  orderId: optional(nullable(text)),
  at: optional(nullable(text)),
  amountMinor: integer(),
  currency: text,
  description: optional(nullable(text)),
  reasons: optional(list(openRecord({ key: optional(text), description: optional(nullable(text)) }))),
  receivedAt: text,
});
const deductions = record({ adjustments: list(deduction), asOf: optional(text) });

export type CredentialOutcome = Read<typeof stored>;
export type Deduction = Read<typeof deduction>;

export type ClosureReason =
  | "too_busy"
  | "kitchen_overloaded"
  | "technical_problem"
  | "menu_update"
  | "bad_weather"
  | "holiday"
  | "other";

export type StoreStatusRequest =
  | { state: "open" }
  | { state: "closed"; duration: "today" | "indefinite"; reason?: ClosureReason }
  | { state: "closed"; duration: "until"; until: string; reason?: ClosureReason };

const path = (client: BridgeClient, platform: string, rest: string) =>
  `${listingPath(client.venueId, platform)}/${rest}`;

export function setStoreStatus(client: BridgeClient, platform: string, request: StoreStatusRequest) {
  return client.bridgeRequest("PUT", path(client, platform, "status"), statusAnswer, request);
}

export function setOpeningTimes(client: BridgeClient, platform: string, windows: OpeningWindow[]) {
  return client.bridgeRequest("PUT", path(client, platform, "opening-times"), statusAnswer, { windows });
}

export interface CredentialsRequest {
  credentials: Record<string, string>;
  externalIds?: Record<string, string>;
}

export function storeCredentials(client: BridgeClient, platform: string, request: CredentialsRequest) {
  if (Object.keys(request.credentials).length === 0) throw new Error("credentials must not be empty");
  return client.bridgeRequest("PUT", path(client, platform, "credentials"), stored, request);
}

export function removeCredentials(client: BridgeClient, platform: string) {
  return client.bridgeRequest("DELETE", path(client, platform, "credentials"), removed);
}

export function readDeductions(client: BridgeClient, platform: string) {
  return client.bridgeRequest("GET", path(client, platform, "adjustments"), deductions);
}
