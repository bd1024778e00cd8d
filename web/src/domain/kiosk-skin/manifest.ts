// The manifest of a kiosk skin, `skin.json`, read by the rules that every package and the default skin pass.

import { isFields } from "@/base/fields";
import {
  isPackagePath,
  KIOSK_SCREENSAVER_LIMITS,
  KIOSK_SKIN_ASSETS,
  KIOSK_SKIN_CONTRACTS,
  KIOSK_SKIN_MAX_FONT_FILES,
  KIOSK_SKIN_SCRIPTS,
  KIOSK_SKIN_THEMES,
  KIOSK_SKIN_TOKENS,
  type KioskSkinAsset,
  type KioskSkinToken,
  type KioskTheme,
} from "./limits";
import { refusal, type SkinRefusal } from "./refusals";

export type SkinRadius = "none" | "sm" | "md" | "lg";
export type SkinMotion = "none" | "zoom-in" | "zoom-out" | "drift";

export interface Typeface {
  family: string;
  files: string[];
}

export interface SkinFonts {
  body?: Typeface;
  display?: Typeface;
  scripts?: Partial<Record<(typeof KIOSK_SKIN_SCRIPTS)[number], Typeface>>;
}

export type ScreensaverItem =
  { image: string; seconds: number; motion: SkinMotion } | { video: string; videoAlt?: string };

export interface SkinScreensaver {
  overlay: "full" | "minimal";
  items: ScreensaverItem[];
}

export interface KioskSkin {
  contract: number;
  id: string;
  name: string;
  version?: string;
  author?: string;
  themes: KioskTheme[];
  tokens?: Partial<Record<KioskTheme, Partial<Record<KioskSkinToken, string>>>>;
  radius?: SkinRadius;
  assets?: Partial<Record<KioskSkinAsset, string>>;
  fonts?: SkinFonts;
  screensaver?: SkinScreensaver;
  stylesheet?: string;
  thumbnail?: string;
}

export type Read<T> = { ok: true; value: T } | { ok: false; refusal: SkinRefusal };

class Refused {
  constructor(readonly refusal: SkinRefusal) {}
}

function refuse(reason: string, facts?: Record<string, string | number>): never {
  throw new Refused(refusal(reason, facts));
}

const idPattern = /^[a-z0-9][a-z0-9-]{0,63}$/;
const familyPattern = /^[A-Za-z0-9][A-Za-z0-9 -]{0,62}$/;
const colourPattern = /^#(?:[0-9a-f]{3}|[0-9a-f]{6}|[0-9a-f]{8})$/i;
const radii: readonly string[] = ["none", "sm", "md", "lg"];
const motions: readonly string[] = ["none", "zoom-in", "zoom-out", "drift"];

function optionalText(value: unknown, most: number): string | undefined {
  if (typeof value !== "string") return undefined;
  const trimmed = value.trim();
  return trimmed && trimmed.length <= most ? trimmed : undefined;
}

function path(value: unknown): string {
  if (!isPackagePath(value))
    refuse("path_invalid", { path: typeof value === "string" ? value : (JSON.stringify(value) ?? "") });
  return value;
}

function readThemes(value: unknown): KioskTheme[] {
  if (value === undefined) return [...KIOSK_SKIN_THEMES];
  if (!Array.isArray(value) || value.length === 0) refuse("themes_invalid");
  const themes: KioskTheme[] = [];
  for (const theme of value) {
    if (!(KIOSK_SKIN_THEMES as readonly unknown[]).includes(theme)) refuse("themes_invalid");
    if (!themes.includes(theme as KioskTheme)) themes.push(theme as KioskTheme);
  }
  return themes;
}

function readTokens(value: unknown, themes: KioskTheme[]): KioskSkin["tokens"] {
  if (value === undefined) return undefined;
  if (!isFields(value)) refuse("not_a_manifest");
  const tokens: NonNullable<KioskSkin["tokens"]> = {};
  for (const [theme, set] of Object.entries(value)) {
    if (!isFields(set)) refuse("not_a_manifest");
    if (!themes.includes(theme as KioskTheme)) refuse("theme_undeclared", { theme });
    const read: Partial<Record<KioskSkinToken, string>> = {};
    for (const [token, colour] of Object.entries(set)) {
      if (!(KIOSK_SKIN_TOKENS as readonly string[]).includes(token))
        refuse("token_unknown", { token, theme });
      if (typeof colour !== "string" || !colourPattern.test(colour))
        refuse("colour_invalid", { token, theme });
      read[token as KioskSkinToken] = colour;
    }
    tokens[theme as KioskTheme] = read;
  }
  return tokens;
}

function readAssets(value: unknown): KioskSkin["assets"] {
  if (value === undefined) return undefined;
  if (!isFields(value)) refuse("not_a_manifest");
  const assets: NonNullable<KioskSkin["assets"]> = {};
  for (const [asset, where] of Object.entries(value)) {
    if (!(KIOSK_SKIN_ASSETS as readonly string[]).includes(asset)) refuse("asset_unknown", { asset });
    assets[asset as KioskSkinAsset] = path(where);
  }
  return assets;
}

function readTypeface(value: unknown, font: string): Typeface {
  if (!isFields(value)) refuse("font_invalid", { font });
  const family = typeof value.family === "string" ? value.family.trim() : "";
  if (!familyPattern.test(family)) refuse("font_invalid", { font });
  if (!Array.isArray(value.files) || value.files.length === 0) refuse("font_invalid", { font });
  return { family, files: value.files.map(path) };
}

function readFonts(value: unknown): SkinFonts | undefined {
  if (value === undefined) return undefined;
  if (!isFields(value)) refuse("not_a_manifest");
  const fonts: SkinFonts = {};
  if (value.body !== undefined) fonts.body = readTypeface(value.body, "body");
  if (value.display !== undefined) fonts.display = readTypeface(value.display, "display");
  if (value.scripts !== undefined) {
    if (!isFields(value.scripts)) refuse("not_a_manifest");
    const scripts: NonNullable<SkinFonts["scripts"]> = {};
    for (const [script, face] of Object.entries(value.scripts)) {
      if (!(KIOSK_SKIN_SCRIPTS as readonly string[]).includes(script))
        refuse("font_invalid", { font: script });
      scripts[script as keyof typeof scripts] = readTypeface(face, script);
    }
    fonts.scripts = scripts;
  }
  const count = fontFiles(fonts).length;
  if (count > KIOSK_SKIN_MAX_FONT_FILES) refuse("fonts_too_many", { count });
  return fonts;
}

/** Every font file that a skin's typefaces name, repeats included. */
export function fontFiles(fonts: SkinFonts | undefined): string[] {
  if (!fonts) return [];
  const faces = [fonts.body, fonts.display, ...Object.values(fonts.scripts ?? {})];
  return faces.flatMap((face) => face?.files ?? []);
}

function readItem(value: unknown, item: number): ScreensaverItem {
  const broken: () => never = () => refuse("screensaver_item_invalid", { item });
  if (!isFields(value)) return broken();
  const isPicture = value.image !== undefined;
  const isFilm = value.video !== undefined;
  if (isPicture === isFilm) broken();
  if (isPicture) {
    if (value.videoAlt !== undefined) broken();
    const seconds = value.seconds ?? KIOSK_SCREENSAVER_LIMITS.defaultSeconds;
    const { minSeconds, maxSeconds } = KIOSK_SCREENSAVER_LIMITS;
    if (
      typeof seconds !== "number" ||
      !Number.isFinite(seconds) ||
      seconds < minSeconds ||
      seconds > maxSeconds
    ) {
      broken();
    }
    const motion = value.motion ?? "none";
    if (typeof motion !== "string" || !motions.includes(motion)) broken();
    return { image: path(value.image), seconds, motion: motion as SkinMotion };
  }
  if (value.seconds !== undefined || value.motion !== undefined) broken();
  const film: ScreensaverItem = { video: path(value.video) };
  if (value.videoAlt !== undefined) film.videoAlt = path(value.videoAlt);
  return film;
}

function readScreensaver(value: unknown): SkinScreensaver | undefined {
  if (value === undefined) return undefined;
  if (!isFields(value) || !Array.isArray(value.items)) refuse("screensaver_invalid");
  const overlay = value.overlay ?? "full";
  if (overlay !== "full" && overlay !== "minimal") refuse("screensaver_invalid");
  const { items } = value;
  if (items.length > KIOSK_SCREENSAVER_LIMITS.items) {
    refuse("screensaver_too_long", { count: items.length, max: KIOSK_SCREENSAVER_LIMITS.items });
  }
  return { overlay, items: items.map((item, index) => readItem(item, index + 1)) };
}

function readManifest(value: unknown): KioskSkin {
  if (!isFields(value)) refuse("not_a_manifest");
  if (typeof value.contract !== "number" || !KIOSK_SKIN_CONTRACTS.includes(value.contract)) {
    refuse("contract_unknown", { contract: JSON.stringify(value.contract) ?? "" });
  }
  if (typeof value.id !== "string" || !idPattern.test(value.id)) refuse("id_missing");
  const name = typeof value.name === "string" ? value.name.trim() : "";
  if (!name || name.length > 64) refuse("name_missing");
  const themes = readThemes(value.themes);
  const tokens = readTokens(value.tokens, themes);
  if (value.radius !== undefined && (typeof value.radius !== "string" || !radii.includes(value.radius))) {
    refuse("radius_invalid");
  }
  const skin: KioskSkin = { contract: value.contract, id: value.id, name, themes };
  const version = optionalText(value.version, 32);
  const author = optionalText(value.author, 64);
  if (version) skin.version = version;
  if (author) skin.author = author;
  if (tokens) skin.tokens = tokens;
  if (value.radius !== undefined) skin.radius = value.radius as SkinRadius;
  const assets = readAssets(value.assets);
  if (assets) skin.assets = assets;
  const fonts = readFonts(value.fonts);
  if (fonts) skin.fonts = fonts;
  const screensaver = readScreensaver(value.screensaver);
  if (screensaver) skin.screensaver = screensaver;
  if (value.stylesheet !== undefined) skin.stylesheet = path(value.stylesheet);
  if (value.thumbnail !== undefined) skin.thumbnail = path(value.thumbnail);
  return skin;
}

/** The skin that a manifest describes, or the first thing wrong with it. */
export function readKioskSkin(value: unknown): Read<KioskSkin> {
  try {
    return { ok: true, value: readManifest(value) };
  } catch (failure) {
    if (failure instanceof Refused) return { ok: false, refusal: failure.refusal };
    throw failure;
  }
}
