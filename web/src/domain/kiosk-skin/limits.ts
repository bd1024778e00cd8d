// What a kiosk skin package may hold, and the names a skin may use.

const KiB = 1024;
const MiB = 1024 * KiB;

export const KIOSK_SKIN_EXTENSION = ".tessaronkiosk";

export const KIOSK_PACKAGE_LIMITS = {
  fileBytes: 300 * MiB,
  unpackedBytes: 400 * MiB,
  files: 200,
  manifestBytes: 256 * KiB,
  imageBytes: 20 * MiB,
  fontBytes: 2 * MiB,
  videoBytes: 80 * MiB,
  videoSeconds: 60,
  videoEdge: 1920,
} as const;

export const KIOSK_STYLESHEET_MAX_BYTES = 200 * KiB;
export const KIOSK_SCREENSAVER_LIMITS = {
  items: 20,
  minSeconds: 3,
  maxSeconds: 120,
  defaultSeconds: 8,
} as const;
export const KIOSK_SKIN_MAX_FONT_FILES = 10;
export const KIOSK_SKIN_CONTRACTS: readonly number[] = [1];

export const KIOSK_SKIN_TOKENS = [
  "background",
  "surface",
  "surface-raised",
  "text",
  "text-muted",
  "border",
  "primary",
  "primary-strong",
  "primary-contrast",
  "accent",
] as const;
export type KioskSkinToken = (typeof KIOSK_SKIN_TOKENS)[number];

export const KIOSK_SKIN_ASSETS = [
  "mark",
  "idleBackground",
  "orderingBackground",
  "categoryFallback",
] as const;
export type KioskSkinAsset = (typeof KIOSK_SKIN_ASSETS)[number];

export const KIOSK_SKIN_SCRIPTS = [
  "latin",
  "cyrillic",
  "greek",
  "georgian",
  "arabic",
  "hebrew",
  "armenian",
] as const;

export const KIOSK_SKIN_THEMES = ["light", "dark"] as const;
export type KioskTheme = (typeof KIOSK_SKIN_THEMES)[number];

/** The named parts of the guest screens, which a skin's stylesheet selects by `data-kiosk`. */
export const KIOSK_HOOKS = [
  "screen",
  "idle",
  "idle-line",
  "language-picker",
  "language",
  "order-type-choice",
  "header",
  "start-over",
  "category-grid",
  "category-tile",
  "item-grid",
  "item-tile",
  "item-name",
  "item-price",
  "sheet",
  "sheet-title",
  "sheet-add",
  "basket",
  "basket-review",
  "cart",
  "cart-line",
  "cart-total",
  "confirm",
  "suggestion",
] as const;

/** What the guest screen shows, written on the screen as `data-phase`. */
export const KIOSK_PHASES = [
  "idle",
  "order-type",
  "catalog",
  "placed",
  "closed",
  "counter",
  "refused",
] as const;
export type KioskPhase = (typeof KIOSK_PHASES)[number];

export const KIOSK_STATES = [
  "available",
  "sold-out",
  "open",
  "closed",
  "checked",
  "unchecked",
  "active",
  "inactive",
] as const;

const segment = /^[a-z0-9_-][a-z0-9_.-]*$/;

/** A path inside a package: lower-case segments joined by "/", never "..", nothing absolute. */
export function isPackagePath(value: unknown): value is string {
  if (typeof value !== "string" || value.length === 0 || value.length > 200) return false;
  return value.split("/").every((part) => part !== ".." && segment.test(part));
}
