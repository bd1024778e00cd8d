// Gets a window ready for its first screen: who the device is, what its venue is, who is signed in.

import { create } from "zustand";
import { seedCatalogLanguages } from "@/domain/catalog/languages";
import { adoptProfile, followLink, useDeviceStore } from "@/domain/device";
import { setFirstRunAvailability, useFirstRun } from "@/domain/first-run";
import { services } from "@/domain/services";
import { refreshSession, restoreSignedInStaff } from "@/domain/session";
import { change, getSetting, loadSettings, saveSettings } from "@/domain/settings";
import { confirmCommands } from "@/domain/unanswered";
import { venueLocale } from "@/domain/venue/locale";
import { venue } from "@/domain/venue/settings";
import { currentLanguage } from "@/i18n";
import { commands, type DeviceProfile, type Event } from "@/native/bindings.gen";
import { matchesEvent, onAnyEvent } from "@/native/events";
import { logger } from "@/native/log";
import { reloadAfter } from "@/native/query";
import { windowKind } from "@/native/windows";
import { bootstrapReferenceData } from "@/services/backoffice/pull";
import { type ErrorDetail, errorDetail } from "./crash/error-detail";

/** "damaged" while the device's database cannot be read, which leaves it nothing to open but its backups. */
export const useBoot = create<{ step: "loading" | "syncing" | "ready" | "damaged"; error?: ErrorDetail }>(
  () => ({ step: "loading" }),
);

const logged = (message: string) => (error: unknown) => logger.error(message, error);

const refreshSettings = () => loadSettings().catch(logged("venue settings not loaded"));

/** Everything that the window knows of its venue follows the venue's events; `null` renews it all. */
function refreshAfter(event: Event | null) {
  reloadAfter(event);
  confirmCommands(event);
  if (!event || matchesEvent(["config."], event)) void refreshSettings();
  if (!event || matchesEvent(["config.", "staff."], event)) void refreshSession();
}

/** Venues that are past their first run have a catalog language and an interface language of their own. */
async function backfillLanguages() {
  await seedCatalogLanguages(getSetting(venue.country), currentLanguage());
  const locale = getSetting(venueLocale);
  if (!locale.uiLanguage)
    await saveSettings(change(venueLocale, { ...locale, uiLanguage: currentLanguage() })).catch((error) => {
      throw new Error("could not write locale.uiLanguage", { cause: error });
    });
}

async function openAsMaster(profile: DeviceProfile) {
  // A training venue is a copy that holds everything already.
  if (profile.training) return;
  await bootstrapReferenceData().catch(logged("reference-data bootstrap failed"));

  const availability = await services.firstRunAvailability.get()?.().catch(logged("first run not checked"));
  if (availability) setFirstRunAvailability(availability);
  // A venue that is still being set up takes its languages from the first run's answers instead.
  const isPast =
    (await services.isPastFirstRun
      .get()?.()
      .catch(() => false)) ?? true;
  if (isPast && !useFirstRun.getState().open)
    await backfillLanguages().catch(logged("base language backfill failed"));
}

/** Settles once the link has an outcome, good or bad. */
function firstContact(): Promise<void> {
  return new Promise((resolve) => {
    const stop = useDeviceStore.subscribe(({ link }) => {
      if (link === undefined || link === "connecting") return;
      stop();
      resolve();
    });
  });
}

let stopFollowingLink: (() => void) | undefined;

async function openVenue(profile: DeviceProfile) {
  const isMaster = profile.role === "master";
  useBoot.setState({ step: isMaster ? "loading" : "syncing" });
  stopFollowingLink?.();
  stopFollowingLink = followLink();

  if (!isMaster) await firstContact();
  await refreshSettings();
  if (windowKind === "main" && isMaster) await openAsMaster(profile);
  if (windowKind === "main" && (isMaster || profile.role === "terminal")) await restoreSignedInStaff();
  useBoot.setState({ step: "ready" });
}

const fail = (error: unknown) => useBoot.setState({ error: errorDetail(error) });

export async function boot(): Promise<void> {
  const damaged = await commands.damagedDatabase().catch((error: unknown) => {
    logger.error("could not ask whether the database can be read", error);
    return null;
  });
  if (damaged) {
    useBoot.setState({ step: "damaged" });
    return;
  }
  onAnyEvent(refreshAfter);
  useDeviceStore.subscribe(({ profile, link }, before) => {
    if (profile === null) useBoot.setState({ step: "ready" });
    else if (profile && profile !== before.profile) openVenue(profile).catch(fail);
    // What a replica catches up on may come as a snapshot, which has no events.
    else if (link === "live" && before.link && before.link !== "live") refreshAfter(null);
  });
  await commands.getDeviceProfile().then(adoptProfile, fail);
}
