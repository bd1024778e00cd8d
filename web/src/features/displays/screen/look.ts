// Dresses a guest screen as its settings say, over the device's own look, and undresses it afterwards.

import { useEffect } from "react";
import { usePreferences } from "@/domain/preferences";
import { useSettingsStore } from "@/domain/settings";
import { applyLanguage } from "@/i18n";
import { commands } from "@/native/bindings.gen";
import { applySkinColors, applyTheme } from "@/ui";
import type { ScreenLook } from "../settings";

const ignore = () => {};
const DARK = "(prefers-color-scheme: dark)";

function deviceTheme() {
  const { themeMode } = usePreferences.getState().appearance;
  applyTheme(themeMode);
  commands.windowSetTheme(themeMode === "system" ? null : themeMode).catch(ignore);
}

export function useScreenLook({ theme, locale }: Pick<ScreenLook, "theme" | "locale">) {
  useEffect(() => {
    if (theme === "system") return;
    // Not `applyTheme`, which would also make this the paint of the device's next start.
    const dress = () => {
      document.documentElement.classList.toggle("dark", theme === "dark");
      applySkinColors(theme === "dark");
      commands.windowSetTheme(theme).catch(ignore);
    };
    dress();
    // The device's own look is put back whenever its preferences or the system change; this one goes over it.
    const media = matchMedia(DARK);
    media.addEventListener("change", dress);
    const stop = usePreferences.subscribe(dress);
    return () => {
      media.removeEventListener("change", dress);
      stop();
      deviceTheme();
    };
  }, [theme]);

  useEffect(() => {
    if (!locale) return;
    const fix = () => void applyLanguage(locale);
    fix();
    const stops = [usePreferences.subscribe(fix), useSettingsStore.subscribe(fix)];
    return () => {
      for (const stop of stops) stop();
      void applyLanguage(usePreferences.getState().language);
    };
  }, [locale]);
}
