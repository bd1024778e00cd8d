// The adapter of a venue that follows no back office: it serves the venue's own documents. Where one is
// missing or broken, as on a terminal promoted to master, it serves what was last published and loses nothing.

import { logger } from "@/native/log";
import { expandSharedGroups, itemCount } from "../catalog/document";
import { catalogFromCache, readOwnCatalog } from "../catalog/own";
import type { CatalogDocument } from "../catalog/types";
import { HOUSE_BRAND, readVenueIdentity } from "../venue/identity";
import { DEFAULT_ROLLOVER_HOUR } from "../venue/settings";
import type { SyncAdapter, VenueConfig } from "./adapter";

const STANDALONE_DEFAULTS: VenueConfig = {
  venueName: "",
  timezone: "UTC",
  currency: "USD",
  vatRateBp: 0,
  brands: [HOUSE_BRAND],
  channels: ["dine_in", "takeaway", "delivery", "bar", "other"],
  dayparts: [
    { id: "breakfast", start: "06:00", end: "12:00" },
    { id: "lunch", start: "12:00", end: "17:00" },
    { id: "dinner", start: "17:00", end: "23:00" },
    { id: "late", start: "23:00", end: "06:00" },
  ],
  businessDateRolloverHour: DEFAULT_ROLLOVER_HOUR,
};

const EMPTY_CATALOG_VERSION = "empty-2026-08-18";

async function publishedOrEmptyCatalog(): Promise<CatalogDocument> {
  const published = await catalogFromCache();
  return itemCount(published) > 0 ? published : { ...published, version: EMPTY_CATALOG_VERSION };
}

export const standaloneAdapter: SyncAdapter = {
  async pair() {
    return {
      credential: "standalone",
      venueIdentity: { name: "This venue", brands: STANDALONE_DEFAULTS.brands },
    };
  },

  async fetchConfig() {
    const own = Object.entries(readVenueIdentity()).filter(
      ([, value]) => value !== null && value !== undefined,
    );
    return { ...STANDALONE_DEFAULTS, ...Object.fromEntries(own) };
  },

  async fetchCatalog(brand, etag) {
    const document = readOwnCatalog() ?? (await publishedOrEmptyCatalog());
    if (etag === document.version) return { kind: "not-modified" };
    if (!document.brands.some((entry) => entry.brand === brand))
      throw new Error(`no menu for brand ${brand}`);
    return { kind: "menu", etag: document.version, payload: expandSharedGroups(document) };
  },

  async fetchStaff() {
    return { staff: [] };
  },

  async pushClose() {
    logger.info("[sync-standalone] close received (not persisted)");
    return { outcome: "ok", warnings: ["standalone stub: close not persisted"] };
  },
};
