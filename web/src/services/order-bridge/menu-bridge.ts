// What the menu tab asks of the bridge: the listing's settings that shape a publish, the publish itself, the
// hand-over of pictures kept on this terminal, and edits of the platform's own menu.

import type { PublishItem } from "@/domain/external-order/menu-publish";
import { asFields, asList, asText } from "@/domain/json-readers";
import type { BridgeClient } from "./bridge-client";
import { BinaryBody, UPLOAD_LIMIT_MS } from "./bridge-http";
import { type ListingSettingsPatch, patchListingSettings, readListingSettings } from "./listing-settings";
import { listingPath } from "./platform-catalog";
import { boolean, integer, openRecord, optional, record, text } from "./shapes";

export interface MenuSettings {
  menuMode: "manual" | "synced";
  markupPercent?: number;
  itemOverrides: Record<string, number>;
  excludedSkus: string[];
  nameOverrides: Record<string, string>;
  /** None: every venue language. */
  languages?: string[];
}

function readMenuSettings(stored: Record<string, unknown>): MenuSettings {
  const overrides: Record<string, number> = {};
  for (const [sku, price] of Object.entries(asFields(stored.itemOverrides)))
    if (typeof price === "number" && Number.isFinite(price)) overrides[sku] = price;
  const names: Record<string, string> = {};
  for (const [sku, name] of Object.entries(asFields(stored.nameOverrides)))
    if (typeof name === "string") names[sku] = name;
  const languages = Array.isArray(stored.languages)
    ? asList(stored.languages).flatMap((tag) => asText(tag) ?? [])
    : undefined;
  return {
    menuMode: stored.menuMode === "synced" ? "synced" : "manual",
    ...(typeof stored.markupPercent === "number" && { markupPercent: stored.markupPercent }),
    itemOverrides: overrides,
    excludedSkus: asList(stored.excludedSkus).flatMap((sku) => asText(sku) ?? []),
    nameOverrides: names,
    ...(languages && { languages }),
  };
}

export async function readMenuSettingsOf(client: BridgeClient, platform: string): Promise<MenuSettings> {
  return readMenuSettings(await readListingSettings(client, platform));
}

/** Changes some of the listing's settings; `null` clears one. */
export async function patchMenuSettings(
  client: BridgeClient,
  platform: string,
  patch: Pick<ListingSettingsPatch, "menuMode" | "languages">,
): Promise<MenuSettings> {
  return readMenuSettings(await patchListingSettings(client, platform, patch));
}

export function withOverrides(items: readonly PublishItem[], settings: MenuSettings): PublishItem[] {
  return items
    .filter((item) => !settings.excludedSkus.includes(item.sku))
    .map((item) => {
      const own = settings.itemOverrides[item.sku];
      const marked =
        settings.markupPercent !== undefined
          ? Math.round(item.basePrice * (1 + settings.markupPercent / 100))
          : item.basePrice;
      return { ...item, basePrice: own ?? marked, name: settings.nameOverrides[item.sku] ?? item.name };
    });
}

const publishAnswer = record({
  pushed: boolean,
  jobRef: optional(text),
  summary: optional(openRecord({})),
});

/** Sends the whole menu; the platform items it does not name are zeroed. It may answer a background job. */
export function publishMenu(client: BridgeClient, platform: string, items: readonly PublishItem[]) {
  const path = `${listingPath(client.venueId, platform)}/publish`;
  return client.bridgeRequest(
    "POST",
    path,
    publishAnswer,
    { posItems: items, platformOnly: "zero" },
    {
      limitMs: UPLOAD_LIMIT_MS,
    },
  );
}

/** The largest picture the bridge takes. */
export const MOST_PHOTO_BYTES = 10 * 1024 * 1024;

const photoAnswer = record({ url: text, expiresAt: optional(text) });

/** Hands a picture to the bridge, which keeps it fetchable for the platform for 30 minutes. */
export async function handOverPhoto(
  client: BridgeClient,
  bytes: Uint8Array,
  contentType: "image/jpeg" | "image/png",
) {
  if (bytes.byteLength > MOST_PHOTO_BYTES) throw new Error("the picture is larger than 10 MiB");
  const path = `/delivery/venues/${encodeURIComponent(client.venueId)}/photos`;
  return client.bridgeRequest("PUT", path, photoAnswer, new BinaryBody(bytes, contentType), {
    limitMs: UPLOAD_LIMIT_MS,
  });
}

export type MenuEdit =
  | { op: "upsertCategory"; path: string[]; nameLocalized?: Record<string, string> }
  | { op: "deleteCategory"; path: string[] }
  | { op: "renameCategory"; path: string[]; to: string }
  | { op: "deleteItem"; sku: string }
  | { op: "upsertItem"; item: PublishItem };

export async function editMenu(client: BridgeClient, platform: string, ops: MenuEdit[]) {
  if (ops.length === 0) throw new Error("a menu edit names at least one change");
  const path = `${listingPath(client.venueId, platform)}/menu`;
  return client.bridgeRequest("POST", path, record({ applied: integer(0) }), { ops });
}

/** Whether a picture lives on this terminal, so that no platform could fetch it by its address. */
export function isKeptHere(url: string): boolean {
  let parsed: URL;
  try {
    parsed = new URL(url);
  } catch {
    return true;
  }
  if (parsed.protocol !== "https:" && parsed.protocol !== "http:") return true;
  const host = parsed.hostname.toLowerCase();
  return (
    host.endsWith(".invalid") ||
    host === "localhost" ||
    host.endsWith(".localhost") ||
    host.endsWith(".local") ||
    host.startsWith("127.")
  );
}
