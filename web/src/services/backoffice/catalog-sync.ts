// Copies the adapter's catalog into the cache that the tills and the engine read.

import type { SyncAdapter } from "@/domain/backoffice/adapter";
import { AUTH_REFUSED_KEY, rememberIfRefused, SYNC_KEYS, storedNumber } from "@/domain/backoffice/connection";
import { allItems } from "@/domain/catalog/document";
import { readCachedBrands } from "@/domain/catalog/published";
import { failureText } from "@/domain/failures";
import { asTexts } from "@/domain/json-readers";
import { defineSetting, getSetting } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";
import { t } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { logger } from "@/native/log";
import { venueSettings } from "@/native/settings.gen";
import { getItem, removeItem, setItem } from "@/native/store";
import { currentAdapter } from "./current-adapter";
import { NO_PHOTOS, syncPhotos } from "./photo-sync";

const CATALOG_POLL_DEFAULT_MINUTES = 1440;

export interface CatalogSyncResult {
  ok: boolean;
  error?: string;
  /** How many brands got a new document. */
  updated: number;
  version: string | null;
  imageUrls: string[];
  items: number;
  itemsWithAllergens: number;
  imagesFetched: number;
  imagesFailed: number;
}

export function failedSync(error: string): CatalogSyncResult {
  const nothing = { updated: 0, items: 0, itemsWithAllergens: 0, imagesFetched: 0, imagesFailed: 0 };
  return { ok: false, error, version: null, imageUrls: [], ...nothing };
}

export async function catalogSync(
  adapter: SyncAdapter,
  brands: string[],
  { forced = false, photos = true } = {},
): Promise<CatalogSyncResult> {
  const known = forced ? undefined : await getItem<string>(SYNC_KEYS.catalogEtag);
  let version = known;
  let updated = 0;
  for (const brand of brands) {
    const isCached = known !== undefined && (await unwrap(commands.getCatalog(brand))) !== null;
    const answer = await adapter.fetchCatalog(brand, isCached ? known : undefined);
    if (answer.kind === "not-modified") continue;
    await unwrap(
      commands.setCatalogCache({ brand, etag: answer.etag, payload: JSON.stringify(answer.payload) }),
    );
    version = answer.etag;
    updated++;
  }
  // Only now: were the tag stored after one brand, a brand that failed would pass for current ever after.
  if (updated > 0) await setItem(SYNC_KEYS.catalogEtag, version);
  await setItem(SYNC_KEYS.catalogAt, String(Date.now()));
  await setItem(SYNC_KEYS.catalogFailCount, "0");
  await removeItem(AUTH_REFUSED_KEY);

  const items = allItems((await readCachedBrands(brands)).flatMap(({ sections }) => sections));
  const imageUrls = asTexts(items.map((item) => item.imageUrl));
  const { fetched, failed } = photos ? await syncPhotos(imageUrls) : NO_PHOTOS;
  return {
    ok: true,
    updated,
    version: version ?? null,
    imageUrls,
    items: items.length,
    itemsWithAllergens: items.filter((item) => item.allergens?.length).length,
    imagesFetched: fetched,
    imagesFailed: failed,
  };
}

const venueBrands = () => getSetting(venue.brands).map(({ slug }) => slug);

/** Asks whether the catalog has changed and takes it if so. Answers whether that went well. */
export async function pollCatalog(): Promise<boolean> {
  try {
    if (venueBrands().length > 0) await catalogSync(await currentAdapter(), venueBrands());
    return true;
  } catch (error) {
    logger.warn("menu poll failed", error);
    await rememberIfRefused(error);
    await setItem(
      SYNC_KEYS.catalogFailCount,
      String(((await storedNumber(SYNC_KEYS.catalogFailCount)) ?? 0) + 1),
    );
    await setItem(SYNC_KEYS.catalogFailAt, String(Date.now()));
    return false;
  }
}

export async function syncCatalogsNow({ photos = true } = {}): Promise<CatalogSyncResult> {
  if (venueBrands().length === 0) return failedSync(t("tessaron.backoffice.no_brands_pair_first"));
  try {
    return await catalogSync(await currentAdapter(), venueBrands(), { forced: true, photos });
  } catch (error) {
    await rememberIfRefused(error);
    return failedSync(failureText(error, t("tessaron.backoffice.menu_sync_failed")));
  }
}

export async function menuSyncStatus() {
  return {
    version: await getItem<string>(SYNC_KEYS.catalogEtag),
    lastSuccessAt: await storedNumber(SYNC_KEYS.catalogAt),
    lastFailureAt: await storedNumber(SYNC_KEYS.catalogFailAt),
    failStreak: (await storedNumber(SYNC_KEYS.catalogFailCount)) ?? 0,
  };
}

function withinADay(minutes: number): number {
  if (!Number.isFinite(minutes)) return CATALOG_POLL_DEFAULT_MINUTES;
  return Math.min(Math.max(Math.round(minutes), 1), CATALOG_POLL_DEFAULT_MINUTES);
}

export const catalogPollInterval = defineSetting(
  venueSettings.catalogPollMinutes,
  (text) => withinADay(text?.trim() ? Number(text) : Number.NaN),
  (minutes) => String(withinADay(minutes)),
);

export function catalogPollMinutes(): number {
  return getSetting(catalogPollInterval);
}
