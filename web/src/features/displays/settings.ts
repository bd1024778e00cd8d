// How the venue set up its guest screens. Each kind is one document; whatever does not read as a
// document reads as an empty one, which leaves the kind off with every default.

import { MIN_ROTATE_SECONDS, WALL_DEFAULTS, type WallOptions } from "@/domain/cameras/wall";
import { asText } from "@/domain/json-readers";
import { ORDER_TYPES } from "@/domain/orders/settings";
import { ruledSetting } from "@/domain/settings";
import type { CameraWallDoc, OrderDisplayDoc, OrderKind, PickupBoardDoc } from "@/native/bindings.gen";
import type { Kept } from "@/native/settings";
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

const DEFAULT_READY_EXPIRY_MINUTES = 30;

export interface CameraWallSettings extends ScreenLook, WallOptions {}

function readLook(stored: Kept<OrderDisplayDoc | PickupBoardDoc | CameraWallDoc>): ScreenLook {
  return { enabled: stored.enabled === true, theme: stored.theme ?? "system", locale: asText(stored.locale) };
}

function readOrderDisplay(stored: Kept<OrderDisplayDoc>): OrderDisplaySettings {
  const kinds = ORDER_TYPES.filter((kind) => stored.orderTypes?.includes(kind));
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

function readPickupBoard(stored: Kept<PickupBoardDoc>): PickupBoardSettings {
  const expiry = stored.readyExpiryMinutes;
  const sound = expiry != null && Number.isFinite(expiry) && expiry > 0;
  return { ...readLook(stored), readyExpiryMinutes: sound ? expiry : DEFAULT_READY_EXPIRY_MINUTES };
}

function readCameraWall(stored: Kept<CameraWallDoc>): CameraWallSettings {
  const { pageSize, rotateSeconds } = stored;
  const wholePages = pageSize != null && Number.isInteger(pageSize) && pageSize > 0;
  const longEnough =
    rotateSeconds != null && Number.isFinite(rotateSeconds) && rotateSeconds >= MIN_ROTATE_SECONDS;
  return {
    ...readLook(stored),
    showNames: stored.showNames !== false,
    overlay: stored.overlay !== false,
    rotate: stored.rotate === true,
    pageSize: wholePages ? pageSize : WALL_DEFAULTS.pageSize,
    rotateSeconds: longEnough ? Math.round(rotateSeconds) : WALL_DEFAULTS.rotateSeconds,
  };
}

const trimmed = (text: string | undefined) => text?.trim() || undefined;

function writeLook({ enabled, theme, locale }: ScreenLook) {
  return { enabled, theme: theme === "system" ? undefined : theme, locale: trimmed(locale) };
}

/** Only what differs from the defaults is stored, beside `enabled`. */
function writeOrderDisplay(settings: OrderDisplaySettings): OrderDisplayDoc {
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

function writePickupBoard(settings: PickupBoardSettings): PickupBoardDoc {
  const { readyExpiryMinutes } = settings;
  return {
    ...writeLook(settings),
    readyExpiryMinutes: readyExpiryMinutes === DEFAULT_READY_EXPIRY_MINUTES ? undefined : readyExpiryMinutes,
  };
}

/** The page size and hold are kept only while the wall turns its pages. */
function writeCameraWall(settings: CameraWallSettings): CameraWallDoc {
  const { showNames, overlay, rotate, pageSize, rotateSeconds } = settings;
  return {
    ...writeLook(settings),
    showNames: showNames ? undefined : false,
    overlay: overlay ? undefined : false,
    ...(rotate && {
      rotate: true,
      pageSize: pageSize === WALL_DEFAULTS.pageSize ? undefined : pageSize,
      rotateSeconds: rotateSeconds === WALL_DEFAULTS.rotateSeconds ? undefined : rotateSeconds,
    }),
  };
}

// JSON.stringify leaves the undefined members out.
export const orderDisplay = ruledSetting(venueSettings.orderDisplay, readOrderDisplay, writeOrderDisplay);

export const pickupBoard = ruledSetting(venueSettings.pickupBoard, readPickupBoard, writePickupBoard);

export const cameraWall = ruledSetting(venueSettings.cameraWallDisplay, readCameraWall, writeCameraWall);
