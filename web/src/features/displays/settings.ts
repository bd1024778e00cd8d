// How the venue set up its guest screens. Each kind is one document; whatever does not read as a
// document reads as an empty one, which leaves the kind off with every default.

import { asFields, asList, asText, type Fields, parseJson } from "@/domain/documents";
import { ORDER_TYPES } from "@/domain/orders/settings";
import { defineSetting } from "@/domain/settings";
import type { OrderKind } from "@/native/bindings.gen";
import { venueSettings } from "@/native/settings.gen";
import type { ThemeMode } from "@/ui";

export const DISPLAY_THEMES = ["system", "light", "dark"] as const satisfies ThemeMode[];

export interface ScreenLook {
  enabled: boolean;
  /** "system" leaves the device's own choice. */
  theme: ThemeMode;
  /** Fixes the screen's language; absent is the device's. */
  locale?: string;
}

export interface OrderDisplaySettings extends ScreenLook {
  /** Absent is the venue's name. */
  idleText?: string;
  showLogo: boolean;
  /** A picture of the gallery. */
  logoUrl?: string;
  /** Absent is "Thank you!". */
  thanksText?: string;
  showModifiers: boolean;
  /** Never empty, in the order of `ORDER_TYPES`. */
  orderTypes: OrderKind[];
}

export interface PickupBoardSettings extends ScreenLook {
  readyExpiryMinutes: number;
}

export const DEFAULT_READY_EXPIRY_MINUTES = 30;

function readLook(stored: Fields): ScreenLook {
  const theme = stored.theme === "light" || stored.theme === "dark" ? stored.theme : "system";
  return { enabled: stored.enabled === true, theme, locale: asText(stored.locale) };
}

export function readOrderDisplay(value: unknown): OrderDisplaySettings {
  const stored = asFields(value);
  const kinds = ORDER_TYPES.filter((kind) => asList(stored.orderTypes).includes(kind));
  return {
    ...readLook(stored),
    idleText: asText(stored.idleText),
    showLogo: stored.showLogo !== false,
    logoUrl: asText(stored.logoUrl),
    thanksText: asText(stored.thanksText),
    showModifiers: stored.showModifiers !== false,
    orderTypes: kinds.length > 0 ? kinds : [...ORDER_TYPES],
  };
}

export function readPickupBoard(value: unknown): PickupBoardSettings {
  const stored = asFields(value);
  const expiry = stored.readyExpiryMinutes;
  const sound = typeof expiry === "number" && Number.isFinite(expiry) && expiry > 0;
  return { ...readLook(stored), readyExpiryMinutes: sound ? expiry : DEFAULT_READY_EXPIRY_MINUTES };
}

const trimmed = (text: string | undefined) => text?.trim() || undefined;

function writeLook({ enabled, theme, locale }: ScreenLook): Fields {
  return { enabled, theme: theme === "system" ? undefined : theme, locale: trimmed(locale) };
}

/** Only what differs from the defaults is stored, beside `enabled`. */
export function writeOrderDisplay(settings: OrderDisplaySettings): Fields {
  const { showLogo, showModifiers, orderTypes, logoUrl } = settings;
  return {
    ...writeLook(settings),
    idleText: trimmed(settings.idleText),
    thanksText: trimmed(settings.thanksText),
    showLogo: showLogo ? undefined : false,
    showModifiers: showModifiers ? undefined : false,
    logoUrl: trimmed(logoUrl),
    orderTypes:
      orderTypes.length < ORDER_TYPES.length
        ? ORDER_TYPES.filter((kind) => orderTypes.includes(kind))
        : undefined,
  };
}

export function writePickupBoard(settings: PickupBoardSettings): Fields {
  const { readyExpiryMinutes } = settings;
  return {
    ...writeLook(settings),
    readyExpiryMinutes: readyExpiryMinutes === DEFAULT_READY_EXPIRY_MINUTES ? undefined : readyExpiryMinutes,
  };
}

// JSON.stringify leaves the undefined members out.
export const orderDisplay = defineSetting(
  venueSettings.orderDisplay,
  (text) => readOrderDisplay(parseJson(text)),
  (value) => JSON.stringify(writeOrderDisplay(value)),
);

export const pickupBoard = defineSetting(
  venueSettings.pickupBoard,
  (text) => readPickupBoard(parseJson(text)),
  (value) => JSON.stringify(writePickupBoard(value)),
);
