// The full pull of reference data, which a master runs at every start: settings, catalog, staff, pictures.

import { create } from "zustand";
import { errorMessage } from "@/base/errors";
import type { SyncAdapter, VenueConfig } from "@/domain/backoffice/adapter";
import { BACKOFFICE_QUERY, rememberIfRefused, SYNC_KEYS, setOrRemove } from "@/domain/backoffice/connection";
import {
  identitySettings,
  picturesInSettings,
  repointedLogos,
  skinSettings,
} from "@/domain/backoffice/served-settings";
import { standaloneAdapter } from "@/domain/backoffice/standalone";
import { failureText } from "@/domain/failures";
import { asTexts } from "@/domain/json-readers";
import { services } from "@/domain/services";
import { loadSettings, saveSettings } from "@/domain/settings";
import { t } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands, type ServedRole, type UnservedRole } from "@/native/bindings.gen";
import { logger } from "@/native/log";
import { reload } from "@/native/query";
import { getItem, setItem } from "@/native/store";
import { type CatalogSyncResult, catalogSync, failedSync } from "./catalog-sync";
import { currentAdapter } from "./current-adapter";
import { NO_PHOTOS, type PhotoResult, syncPhotos } from "./photo-sync";

const FAILURES_REMEMBERED = 20;

export type PullStage = "config" | "menus" | "staff" | "images";

export interface PullResult {
  catalog: CatalogSyncResult;
  staff: number;
  photos: PhotoResult;
}

export interface PullSummary {
  at: number;
  stagesMs: Partial<Record<PullStage, number>>;
  items: number;
  itemsWithAllergens: number;
  imagesFetched: number;
  imagesFailed: number;
  imageFailures: PhotoResult["failures"];
  unservedRoles: UnservedRole[];
  servesSkin: boolean;
}

/** Where the pull under way stands; empty between pulls. */
export const usePullProgress = create<{ stage?: PullStage; done?: number; total?: number }>(() => ({}));

async function rememberWhoAnswered({ apiVersion, connectionId: served }: VenueConfig) {
  await setOrRemove(SYNC_KEYS.apiVersion, apiVersion);
  const paired = await getItem<string>(SYNC_KEYS.connectionId);
  const stranger = paired && served !== paired ? served : undefined;
  if (stranger) logger.warn(`[sync] backoffice config answered by connection ${served}, paired as ${paired}`);
  await setOrRemove(SYNC_KEYS.connectionMismatch, stranger);
}

async function pullConfig(adapter: SyncAdapter): Promise<VenueConfig> {
  await loadSettings();
  const config = await adapter.fetchConfig();
  await rememberWhoAnswered(config);
  await saveSettings(...identitySettings(config));
  const logos = repointedLogos(config.brands);
  if (logos.length > 0) await saveSettings(...logos);
  return config;
}

/** A role map that cannot be applied leaves the old one in force and the pull going. */
async function applyRoles(roles: ServedRole[] | undefined): Promise<UnservedRole[]> {
  try {
    const { notes, unserved } = await unwrap(commands.setServedRoles(roles ?? null));
    for (const note of notes) logger.warn(`[sync] ${note}`);
    return unserved;
  } catch (error) {
    logger.warn(`[sync] role map not applied: ${errorMessage(error)}`);
    return [];
  }
}

async function pullStaff(adapter: SyncAdapter) {
  const { staff, roles } = await adapter.fetchStaff();
  if (staff.length > 0) await unwrap(commands.setStaff(staff));
  return { served: staff.length, unservedRoles: await applyRoles(roles) };
}

async function pullPhotos(config: VenueConfig, itemPhotos: string[]): Promise<PhotoResult> {
  const avatars = asTexts((await unwrap(commands.getStaff())).map(({ avatarUrl }) => avatarUrl));
  return syncPhotos([...itemPhotos, ...avatars, ...picturesInSettings(config.brands)], {
    prune: true,
    onProgress: (done, total) => usePullProgress.setState({ done, total }),
  });
}

async function pull(adapter: SyncAdapter): Promise<PullResult> {
  const stagesMs: PullSummary["stagesMs"] = {};
  async function during<T>(stage: PullStage, work: () => Promise<T>): Promise<T> {
    usePullProgress.setState({ stage }, true);
    const startedAt = performance.now();
    const result = await work();
    stagesMs[stage] = Math.round(performance.now() - startedAt);
    return result;
  }

  const config = await during("config", () => pullConfig(adapter));
  const brands = config.brands.map(({ slug }) => slug);
  const catalog = await during("menus", () => catalogSync(adapter, brands, { forced: true, photos: false }));
  const staff = await during("staff", () => pullStaff(adapter));
  const photos = await during("images", () => pullPhotos(config, catalog.imageUrls));

  logger.info("[sync] reference pull", stagesMs);
  await setItem(SYNC_KEYS.lastPull, {
    at: Date.now(),
    stagesMs,
    items: catalog.items,
    itemsWithAllergens: catalog.itemsWithAllergens,
    imagesFetched: photos.fetched,
    imagesFailed: photos.failed,
    imageFailures: photos.failures.slice(0, FAILURES_REMEMBERED),
    unservedRoles: staff.unservedRoles,
    servesSkin: Boolean(config.skin),
  } satisfies PullSummary);

  if (adapter !== standaloneAdapter) await services.syncServedKioskSkin.get()?.(config.kioskSkin);
  // Last, because a new skin reloads the page.
  if (config.skin) await saveSettings(...skinSettings(config.skin, config.skinDocument));
  return { catalog, staff: staff.served, photos };
}

let latestPull: Promise<PullResult> | undefined;

/** Starts a new pull. What it wrote before a failure stays written. */
export function rebootstrapReferenceData(): Promise<PullResult> {
  latestPull = currentAdapter()
    .then(pull)
    .catch(async (error) => {
      await rememberIfRefused(error);
      throw error;
    })
    .finally(() => {
      usePullProgress.setState({}, true);
      void reload([BACKOFFICE_QUERY]);
    });
  return latestPull;
}

/** The one pull of this page load, whoever asks. */
export function bootstrapReferenceData(): Promise<PullResult> {
  return latestPull ?? rebootstrapReferenceData();
}

/** A new pull whose failure is an answer. */
export async function resyncNow(): Promise<PullResult & { ok: boolean; error?: string }> {
  try {
    const result = await rebootstrapReferenceData();
    return { ...result, ok: result.catalog.ok };
  } catch (failure) {
    const error = failureText(failure, t("tessaron.backoffice.sync_failed"));
    return { catalog: failedSync(error), staff: 0, photos: NO_PHOTOS, ok: false, error };
  }
}

export function lastPullSummary(): Promise<PullSummary | undefined> {
  return getItem<PullSummary>(SYNC_KEYS.lastPull);
}
