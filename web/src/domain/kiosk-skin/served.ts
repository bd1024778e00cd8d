// The skin a back office serves: fetched as a stream with bounds on size and time, checked like any package and
// by the floor check, then worn in place of the venue's own until the back office names another or none.

import { readBounded } from "@/base/bytes";
import { venueSettings } from "@/native/settings.gen";
import { Sha256 } from "../digest";
import type { ServedKioskSkin } from "../services";
import { documentSetting, entry, getSetting, saveSettings, textEntry } from "../settings";
import { DEFAULT_KIOSK_SKIN } from "./default-skin";
import { filmStore } from "./film-store";
import { installedSkins, installKioskSkin, namedFilms, skinsEntry, wornHash } from "./installed";
import { KIOSK_PACKAGE_LIMITS } from "./limits";
import { type FilmProber, type PackageRead, readKioskSkinPackage } from "./package";
import { refusal, type SkinRefusal } from "./refusals";

export interface ServedState {
  sha256: string;
  url: string;
  state: "worn" | "refused";
  refusals: SkinRefusal[];
  own: string;
  at: string;
}

export type ServedAnswer = "none" | "reverted" | "unchanged" | "unreachable" | "refused" | "worn" | "failed";

/** Draws a read package off screen and answers what a guest could no longer use. */
export type FloorCheck = (read: Extract<PackageRead, { ok: true }>) => Promise<SkinRefusal[]>;

const hashPattern = /^[0-9a-f]{64}$/;

/** What was last served, as stored; a refusal's facts are kept as they were written. */
export const servedSkin = documentSetting(venueSettings.kioskSkinServed, (stored) =>
  stored && hashPattern.test(stored.sha256) ? (stored as ServedState) : undefined,
);

export function servedState(): ServedState | undefined {
  return getSetting(servedSkin);
}

/** How long a download may take in all, and how long it may stand still. */
const SERVED_DOWNLOAD_LIMITS = { totalMs: 10 * 60_000, stallMs: 30_000 };

/**
 * The package at an https address, read as a stream: undefined once it passes the largest package, stands still
 * too long, takes too long in all, or was sent on to anything but https.
 */
export async function downloadServedPackage(
  url: string,
  limits = SERVED_DOWNLOAD_LIMITS,
): Promise<Uint8Array<ArrayBuffer> | undefined> {
  if (!url.startsWith("https://")) return undefined;
  const controller = new AbortController();
  const total = setTimeout(() => controller.abort(), limits.totalMs);
  let stall: ReturnType<typeof setTimeout> | undefined;
  const watch = () => {
    clearTimeout(stall);
    stall = setTimeout(() => controller.abort(), limits.stallMs);
  };
  try {
    watch();
    const response = await fetch(url, { signal: controller.signal, credentials: "omit", redirect: "follow" });
    if (!response.ok || !response.body || !response.url.startsWith("https://")) return undefined;
    return await readBounded(response.body.getReader(), KIOSK_PACKAGE_LIMITS.fileBytes, watch);
  } catch {
    return undefined;
  } finally {
    clearTimeout(total);
    clearTimeout(stall);
    controller.abort();
  }
}

function stateEntry(state: ServedState | undefined) {
  return entry(venueSettings.kioskSkinServed, state);
}

async function removeServed(keep?: string) {
  const skins = installedSkins();
  const gone = skins.filter((skin) => skin.source === "served" && skin.hash !== keep);
  if (gone.length === 0) return;
  const kept = skins.filter((skin) => !gone.includes(skin));
  await saveSettings(skinsEntry(kept));
  await filmStore.prune(namedFilms(kept)).catch(() => undefined);
}

async function sync(
  served: ServedKioskSkin | undefined,
  prober: FilmProber | undefined,
  floorCheck: FloorCheck | undefined,
  download: typeof downloadServedPackage,
): Promise<ServedAnswer> {
  const state = servedState();
  if (!served) {
    if (!state) return "none";
    const own = installedSkins().find((skin) => skin.hash === state.own && skin.source === "venue");
    await removeServed();
    await saveSettings(textEntry(venueSettings.kioskSkin, own?.hash ?? ""), stateEntry(undefined));
    return "reverted";
  }
  const sha256 = served.sha256.toLowerCase();
  if (state?.sha256 === sha256) return "unchanged";
  const everyday = wornHash();
  const own =
    state?.own ??
    (installedSkins().some((skin) => skin.hash === everyday && skin.source === "venue")
      ? (everyday ?? "")
      : "");
  const bytes = await download(served.url);
  if (!bytes) return "unreachable";
  const record = (refusals: SkinRefusal[]): ServedState => ({
    sha256,
    url: served.url,
    state: "refused",
    refusals,
    own,
    at: new Date().toISOString(),
  });
  // Hashed where it lies: the platform's digest would take a copy of up to 300 MiB.
  if (new Sha256().update(bytes).hex() !== sha256) {
    await saveSettings(stateEntry(record([refusal("served_hash")])));
    return "refused";
  }
  const read = await readKioskSkinPackage(bytes, DEFAULT_KIOSK_SKIN, prober);
  if (!read.ok) {
    await saveSettings(stateEntry(record(read.refusals)));
    return "refused";
  }
  const findings = floorCheck ? await floorCheck(read) : [];
  if (findings.length > 0) {
    await saveSettings(stateEntry(record(findings)));
    return "refused";
  }
  const installed = await installKioskSkin(read, bytes, null, "served");
  if (!installed.ok) return "failed";
  await saveSettings(
    textEntry(venueSettings.kioskSkin, installed.hash),
    stateEntry({ ...record([]), state: "worn" }),
  );
  await removeServed(installed.hash);
  return "worn";
}

/** Applies what the back office says of the kiosk skin; never throws. */
export async function syncServedKioskSkin(
  served: ServedKioskSkin | undefined,
  prober?: FilmProber,
  floorCheck?: FloorCheck,
  download = downloadServedPackage,
): Promise<ServedAnswer> {
  try {
    return await sync(served, prober, floorCheck, download);
  } catch (failure) {
    console.warn("kiosk skin: the served skin could not be applied", failure);
    return "failed";
  }
}
