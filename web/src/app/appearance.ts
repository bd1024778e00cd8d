// Keeps the window's look and language in step with the device's preferences and the venue's settings.

import { appearance } from "@/domain/appearance";
import { weekOrder } from "@/domain/calendar";
import { dates } from "@/domain/dates";
import { loadPreferences, usePreferences } from "@/domain/preferences";
import { getSetting, useSettingsStore } from "@/domain/settings";
import { venueLocale } from "@/domain/venue/locale";
import { applyLanguage, setVenueLanguage } from "@/i18n";
import { commands } from "@/native/bindings.gen";
import { configureMobileHost } from "@/native/host";
import { setItem } from "@/native/store";
import { isDesktop } from "@/native/transport";
import { toggleFullscreen, windowKind } from "@/native/windows";
import { applyFontScale, applyTheme, applyVenueSkin, BOOT_PAINT_KEY, configureUi } from "@/ui";

/** A window that cannot be dressed still has to open. */
const ignore = () => {};

let windowTheme: "light" | "dark" | null | undefined;

function followTheme() {
  const { themeMode } = usePreferences.getState().appearance;
  const { paint } = applyTheme(themeMode);
  if (paint) void setItem(BOOT_PAINT_KEY, paint);

  // A window that is told a theme reports it back as the system's, so "system" must leave it untold.
  const theme = themeMode === "system" ? null : themeMode;
  if (theme !== windowTheme) commands.windowSetTheme(theme).catch(ignore);
  windowTheme = theme;
}

function followFormats(): Promise<void> {
  const locale = getSetting(venueLocale);
  configureUi({
    formatDate: dates().calendarDate,
    today: () => dates().wallClock().date,
    datePattern: dates().datePattern,
    parseDate: dates().parseCalendarDate,
    firstWeekday: weekOrder(locale.weekStart)[0],
  });
  setVenueLanguage(locale.uiLanguage);
  return applyLanguage(usePreferences.getState().language).catch(ignore);
}

function followPreferences(): Promise<void> {
  const { display } = usePreferences.getState();
  followTheme();
  applyFontScale(display.fontScale);
  configureMobileHost(display);
  return followFormats();
}

function toggleFullscreenOnF11(event: KeyboardEvent) {
  if (event.key !== "F11") return;
  event.preventDefault();
  toggleFullscreen().catch(ignore);
}

/** Applies the device's preferences before anything is drawn. Never fails. */
export async function prepareWindow(): Promise<void> {
  try {
    const { display } = await loadPreferences();
    if (isDesktop && windowKind !== "kiosk-preview") {
      window.addEventListener("keydown", toggleFullscreenOnF11);
      // The preference decides at every start, whatever state the window was left in.
      commands.windowSetFullscreen(display.startFullscreen).catch(ignore);
    }
    await followPreferences();
  } catch {
    // The defaults stand.
  }
}

export function followAppearance() {
  matchMedia("(prefers-color-scheme: dark)").addEventListener("change", followTheme);
  usePreferences.subscribe(followPreferences);
  useSettingsStore.subscribe(() => {
    applyVenueSkin(getSetting(appearance.skin), getSetting(appearance.skinDocument));
    void followFormats();
  });
}
