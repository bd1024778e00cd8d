// A listing's own settings at the bridge, read and changed through this master's session: how it accepts, the
// sandbox, the languages, the "ready soon" mode and what shapes its menu.

import type { BridgeClient } from "./bridge-client";
import { listingPath } from "./platform-catalog";
import { boolean, list, oneOf, openRecord, optional, type Read, record, text } from "./shapes";

const listingSettings = openRecord({
  enabled: optional(boolean),
  acceptMode: optional(oneOf(["manual", "auto"])),
  sandbox: optional(boolean),
  languages: optional(list(text)),
  readySoon: optional(oneOf(["manual", "with_ready", "estimated"])),
});
const settingsAnswer = record({ settings: listingSettings });

export type ListingSettings = Read<typeof listingSettings>;

/** A patch of the listing's settings: `null` clears a field. */
export type ListingSettingsPatch = Partial<
  Record<"sandbox" | "readySoon" | "languages" | "menuMode", unknown>
>;

const settingsPath = (client: BridgeClient, platform: string) =>
  `${listingPath(client.venueId, platform)}/settings`;

export async function readListingSettings(client: BridgeClient, platform: string): Promise<ListingSettings> {
  return (await client.bridgeRequest("GET", settingsPath(client, platform), settingsAnswer)).settings;
}

/** Changes some of the listing's settings and answers all of them as they stand now. */
export async function patchListingSettings(
  client: BridgeClient,
  platform: string,
  patch: ListingSettingsPatch,
): Promise<ListingSettings> {
  return (await client.bridgeRequest("PUT", settingsPath(client, platform), settingsAnswer, patch)).settings;
}
