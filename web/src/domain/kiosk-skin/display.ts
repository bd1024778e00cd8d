// How large a kiosk draws and how its screensaver plays, as the venue set them.

import { asFields, parseJson } from "../json-readers";

export const KIOSK_SCALES = [50, 67, 75, 90, 100, 110, 125, 150] as const;

export interface DisplayScale {
  percent: number;
  devices: Record<string, number>;
}

export interface ScreensaverSettings {
  mode: "skin" | "still" | "off";
  overlay: "skin" | "full" | "minimal";
  imageSeconds: number | null;
}

const isScale = (value: unknown): value is number => (KIOSK_SCALES as readonly unknown[]).includes(value);

export function parseDisplayScale(text: string | undefined): DisplayScale {
  const stored = asFields(parseJson(text));
  const devices: Record<string, number> = {};
  if (typeof stored.devices === "object" && stored.devices !== null) {
    for (const [id, percent] of Object.entries(stored.devices)) if (isScale(percent)) devices[id] = percent;
  }
  return { percent: isScale(stored.percent) ? stored.percent : 100, devices };
}

/** The scale of one kiosk: its own, else the venue's. */
export function scaleOf(scale: DisplayScale, deviceId: string | undefined): number {
  return (deviceId !== undefined ? scale.devices[deviceId] : undefined) ?? scale.percent;
}

export function parseScreensaverSettings(text: string | undefined): ScreensaverSettings {
  const stored = asFields(parseJson(text));
  const mode = stored.mode === "still" || stored.mode === "off" ? stored.mode : "skin";
  const overlay = stored.overlay === "full" || stored.overlay === "minimal" ? stored.overlay : "skin";
  const seconds = stored.imageSeconds;
  const imageSeconds =
    typeof seconds === "number" && Number.isInteger(seconds) && seconds >= 3 && seconds <= 120
      ? seconds
      : null;
  return { mode, overlay, imageSeconds };
}
