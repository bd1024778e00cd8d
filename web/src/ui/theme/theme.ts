import { create } from "zustand";
import { skin } from "./skin";

export type ThemeMode = "light" | "dark" | "system";

export const BOOT_PAINT_KEY = "boot_paint";

/** What the next start paints before anything has loaded. */
export interface BootPaint {
  mode: ThemeMode;
  light: string;
  dark: string;
  lightMuted?: string;
  darkMuted?: string;
}

interface ThemeState {
  themeMode: ThemeMode;
  setThemeMode: (mode: ThemeMode) => void;
}

const useThemeStore = create<ThemeState>((set) => ({
  themeMode: "system",
  setThemeMode: (themeMode) => set({ themeMode }),
}));

const COLOR_VARIABLES: Record<string, string> = {
  "--color-app-bg": "background",
  "--color-bg-base": "background",
  "--color-surface": "surface",
  "--color-surface-elevated": "surface-raised",
  "--color-fg": "text",
  "--color-fg-muted": "text-muted",
  "--color-border": "border",
  "--color-primary": "primary",
  "--color-secondary": "primary-strong",
  "--color-primary-contrast": "primary-contrast",
  "--color-brand-accent": "accent",
};

const RADIUS_SUFFIXES = ["", "-xs", "-sm", "-md", "-lg", "-xl", "-2xl", "-3xl", "-4xl"];

export function applySkinColors(dark: boolean) {
  const root = document.documentElement;
  const palette = dark ? skin.colors.dark : skin.colors.light;
  for (const [variable, name] of Object.entries(COLOR_VARIABLES)) {
    // An empty value removes the property, so a colour of the other side never lingers.
    root.style.setProperty(variable, palette[name] ?? "");
  }
  if (skin.radius === "none") {
    for (const suffix of RADIUS_SUFFIXES) root.style.setProperty(`--radius${suffix}`, "0px");
  }
  if (skin.chrome) root.dataset.chrome = skin.chrome;
}

/** Stores the paint for the page's next load. Answers it when it is new, for the native window to learn too. */
function rememberBootPaint(mode: ThemeMode): BootPaint | null {
  const { light, dark } = skin.colors;
  const paint: BootPaint = {
    mode,
    light: light.background,
    dark: dark.background,
    lightMuted: light["text-muted"],
    darkMuted: dark["text-muted"],
  };
  try {
    const text = JSON.stringify(paint);
    if (localStorage.getItem(BOOT_PAINT_KEY) === text) return null;
    localStorage.setItem(BOOT_PAINT_KEY, text);
    return paint;
  } catch {
    return null;
  }
}

/** Dresses the page for a mode. `paint` is the boot paint when that has changed. */
export function applyTheme(mode: ThemeMode): { dark: boolean; paint: BootPaint | null } {
  const dark = mode === "dark" || (mode === "system" && matchMedia("(prefers-color-scheme: dark)").matches);
  document.documentElement.classList.toggle("dark", dark);
  applySkinColors(dark);
  const paint = rememberBootPaint(mode);
  useThemeStore.getState().setThemeMode(mode);
  return { dark, paint };
}

/** Sets the root font size, which every measure of the kit follows. */
export function applyFontScale(pixels: number) {
  document.documentElement.style.setProperty("--font-scale", String(pixels));
}
