// What a worn skin hands the guest screens: its theme, colour, radius and typeface variables, its stylesheet with
// its files' addresses, its pictures and its screensaver.

import { type CSSProperties, useEffect, useRef, useState } from "react";
import {
  DEFAULT_KIOSK_SKIN,
  DEFAULT_WORN_SKIN,
  fontFiles,
  type KioskLook,
  type KioskSkin,
  type KioskSkinToken,
  type KioskTheme,
  loadWornKioskSkin,
  parseScreensaverSettings,
  type ScreensaverSettings,
  type WearOptions,
  type WornKioskSkin,
} from "@/domain/kiosk-skin";
import { useStoredText } from "@/domain/settings";
import { venueSettings } from "@/native/settings.gen";
import { Screensaver, type Slide } from "./screensaver";

const KIOSK_TOKEN_VARS: Readonly<Record<KioskSkinToken, readonly string[]>> = {
  background: ["--color-app-bg", "--color-bg-base"],
  surface: ["--color-surface"],
  "surface-raised": ["--color-surface-elevated"],
  text: ["--color-fg"],
  "text-muted": ["--color-fg-muted"],
  border: ["--color-border"],
  primary: ["--color-primary"],
  "primary-strong": ["--color-secondary"],
  "primary-contrast": ["--color-primary-contrast"],
  accent: ["--color-brand-accent"],
};

const RADII: Readonly<Record<string, number>> = {
  "--radius-xs": 0.125,
  "--radius-sm": 0.25,
  "--radius-md": 0.375,
  "--radius-lg": 0.5,
  "--radius-xl": 0.75,
  "--radius-2xl": 1,
  "--radius-3xl": 1.5,
  "--radius-4xl": 2,
};
const RADIUS_FACTOR = { none: 0, sm: 0.5, md: 1, lg: 1.5 } as const;

const KIOSK_FONT_STACK = '"Manrope", "Firago", "Noto Sans Armenian", sans-serif';

/** The skin's theme for a device in dark mode or not. */
function themeOf(skin: KioskSkin, dark: boolean): KioskTheme {
  if (dark && skin.themes.includes("dark")) return "dark";
  return skin.themes.includes("light") ? "light" : (skin.themes[0] ?? "light");
}

const quoted = (family: string) => `"${family}"`;

function fontFaces(skin: KioskSkin, files: ReadonlyMap<string, string>): string {
  const faces = [skin.fonts?.body, skin.fonts?.display, ...Object.values(skin.fonts?.scripts ?? {})];
  return faces
    .flatMap((face) =>
      (face?.files ?? []).flatMap((path) => {
        const url = files.get(path);
        if (!url || url.includes('"')) return [];
        return `@font-face { font-family: ${quoted(face?.family ?? "")}; src: url("${url}") format("woff2"); font-display: swap; }`;
      }),
    )
    .join("\n");
}

/** The variables of a skin in one of its themes, each token the skin leaves out taken from the default skin. */
function skinVariables(skin: KioskSkin, theme: KioskTheme): CSSProperties {
  const variables: Record<string, string> = {};
  for (const [token, names] of Object.entries(KIOSK_TOKEN_VARS) as [KioskSkinToken, readonly string[]][]) {
    const colour = skin.tokens?.[theme]?.[token] ?? DEFAULT_KIOSK_SKIN.tokens?.[theme]?.[token];
    if (colour) for (const name of names) variables[name] = colour;
  }
  const factor = RADIUS_FACTOR[skin.radius ?? "md"];
  for (const [name, rem] of Object.entries(RADII)) variables[name] = `${rem * factor}rem`;
  const scripts = Object.values(skin.fonts?.scripts ?? {}).map((face) => quoted(face.family));
  const stack = [...scripts, KIOSK_FONT_STACK].join(", ");
  if (skin.fonts?.body || scripts.length > 0) {
    variables["--font-sans"] = [skin.fonts?.body ? quoted(skin.fonts.body.family) : undefined, stack]
      .filter(Boolean)
      .join(", ");
  }
  if (skin.fonts?.display)
    variables["--kiosk-font-display"] = `${quoted(skin.fonts.display.family)}, ${stack}`;
  return variables as CSSProperties;
}

/** The slides of a skin's screensaver, with the addresses of their files. */
function slidesOf(worn: WornKioskSkin): Slide[] {
  return (worn.skin.screensaver?.items ?? []).flatMap((item): Slide[] => {
    if ("image" in item) {
      const url = worn.files.get(item.image);
      return url ? [{ kind: "picture", url, seconds: item.seconds, motion: item.motion }] : [];
    }
    const sources = [item.video, item.videoAlt].flatMap((path) => {
      const url = path === undefined ? undefined : worn.files.get(path);
      return url && path ? [{ url, type: path.endsWith(".webm") ? "video/webm" : "video/mp4" }] : [];
    });
    return sources.length > 0 ? [{ kind: "film", sources }] : [];
  });
}

export function lookOf(worn: WornKioskSkin, dark: boolean, settings: ScreensaverSettings): KioskLook {
  const { skin, files } = worn;
  const theme = themeOf(skin, dark);
  const slides = settings.mode === "off" ? [] : slidesOf(worn);
  const overlay = settings.overlay === "skin" ? (skin.screensaver?.overlay ?? "full") : settings.overlay;
  const faces = fontFaces(skin, files);
  const picture = (path: string | undefined) => (path === undefined ? undefined : files.get(path));
  return {
    skinId: skin.id,
    theme,
    variables: skinVariables(skin, theme),
    css: [faces, worn.css].filter(Boolean).join("\n"),
    pictures: {
      mark: picture(skin.assets?.mark),
      idleBackground: picture(skin.assets?.idleBackground),
      orderingBackground: picture(skin.assets?.orderingBackground),
      categoryFallback: picture(skin.assets?.categoryFallback),
    },
    minimal: overlay === "minimal",
    screensaver:
      slides.length === 0
        ? undefined
        : (still) => (
            <Screensaver
              slides={slides}
              still={still || settings.mode === "still"}
              imageSeconds={settings.imageSeconds}
              wash={overlay === "minimal" && !still ? undefined : theme === "dark" ? 0.9 : 0.7}
            />
          ),
  };
}

const isDark = () => document.documentElement.classList.contains("dark");

function useDarkMode(): boolean {
  const [dark, setDark] = useState(isDark);
  useEffect(() => {
    const observer = new MutationObserver(() => setDark(isDark()));
    observer.observe(document.documentElement, { attributes: true, attributeFilter: ["class"] });
    return () => observer.disconnect();
  }, []);
  return dark;
}

const REFRESH_MS = 30_000;

/**
 * The skin a kiosk wears, read at start and every 30 seconds; a new one is taken only while `mayChange` says the
 * guest is not in the middle of an order.
 */
export function useWornKioskLook(options: WearOptions & { mayChange?: () => boolean } = {}): {
  look: KioskLook;
  worn: WornKioskSkin;
} {
  const [worn, setWorn] = useState<WornKioskSkin>(DEFAULT_WORN_SKIN);
  const dark = useDarkMode();
  const settings = parseScreensaverSettings(useStoredText(venueSettings.kioskScreensaver));
  const latest = useRef(options);
  latest.current = options;
  const key = `${options.tryHash}|${JSON.stringify(options.moment)}`;
  // biome-ignore lint/correctness/useExhaustiveDependencies: the options are read through `latest`
  useEffect(() => {
    let live = true;
    const refresh = async () => {
      const next = await loadWornKioskSkin(latest.current).catch(() => DEFAULT_WORN_SKIN);
      if (live && (latest.current.mayChange?.() ?? true)) setWorn(next);
    };
    void refresh();
    const timer = setInterval(refresh, REFRESH_MS);
    return () => {
      live = false;
      clearInterval(timer);
    };
  }, [key]);
  return { look: lookOf(worn, dark, settings), worn };
}

/** The default skin's own look, as the floor check's baseline and any screen without a skin draws it. */
export function defaultLook(dark = false): KioskLook {
  return lookOf(DEFAULT_WORN_SKIN, dark, { mode: "still", overlay: "skin", imageSeconds: null });
}

export { fontFiles, type KioskLook };
