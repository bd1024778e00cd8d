// Which back office this master follows, if any, and what it remembers about it in the device store.

import { logger } from "@/native/log";
import { useNative } from "@/native/query";
import { getItem, removeItem, setItem } from "@/native/store";
import { isTraining } from "../device";
import { SyncCredentialRefused } from "./adapter";

export const AUTH_REFUSED_KEY = "sync_auth_refused_at";

export const SYNC_KEYS = {
  adapter: "sync_adapter",
  baseUrl: "sync_base_url",
  credential: "sync_credential",
  connectionId: "sync_connection_id",
  connectionMismatch: "sync_connection_mismatch",
  apiVersion: "sync_api_version",
  catalogEtag: "sync_catalog_etag",
  catalogAt: "sync_catalog_at",
  catalogFailCount: "sync_catalog_fail_count",
  catalogFailAt: "sync_menu_fail_at",
  lastPull: "sync_last_pull",
} as const;

/** The start of the query key of everything that is read from these keys. */
export const BACKOFFICE_QUERY = "backoffice";

export type SyncAdapterKind = "orvo" | "standalone";

export async function isPaired(): Promise<boolean> {
  return (await getItem(SYNC_KEYS.adapter)) === "orvo";
}

/** Nothing that happens in training may reach the back office. */
export async function syncAdapterKind(): Promise<SyncAdapterKind> {
  return !isTraining() && (await isPaired()) ? "orvo" : "standalone";
}

/** Whether a back office owns the identity, catalog, staff and hours; `undefined` until that is known. */
export function useManaged(): boolean | undefined {
  return useNative({
    key: [BACKOFFICE_QUERY, "managed"],
    read: async () => (await syncAdapterKind()) === "orvo",
    reloadOn: ["config."],
  }).data;
}

export function tidyAddress(address: string): string {
  return address.trim().replace(/\/$/, "");
}

/** The credential travels only over HTTPS, or without leaving this machine. */
export function isAllowedAddress(address: string): boolean {
  if (!URL.canParse(address)) return false;
  const { protocol, hostname } = new URL(address);
  return (
    protocol === "https:" || (protocol === "http:" && ["localhost", "127.0.0.1", "[::1]"].includes(hostname))
  );
}

export async function storedAddress(): Promise<string | undefined> {
  const address = await getItem<string>(SYNC_KEYS.baseUrl);
  if (!address || isAllowedAddress(address)) return address;
  logger.warn(`[sync] ignoring the stored backoffice address ${address}`);
  return undefined;
}

export function setOrRemove(key: string, value: string | undefined): Promise<void> {
  return value ? setItem(key, value) : removeItem(key);
}

export async function storedNumber(key: string): Promise<number | undefined> {
  const value = Number(await getItem(key));
  return Number.isFinite(value) ? value : undefined;
}

export async function rememberIfRefused(error: unknown): Promise<void> {
  if (error instanceof SyncCredentialRefused) await setItem(AUTH_REFUSED_KEY, String(Date.now()));
}
