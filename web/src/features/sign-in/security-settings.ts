import { asChoice } from "@/domain/json-readers";
import { ruledSetting, switchSetting, textSetting } from "@/domain/settings";
import { venueSettings } from "@/native/settings.gen";

export const IDLE_MODES = ["none", "screensaver", "lock"] as const;

export type IdleMode = (typeof IDLE_MODES)[number];

function positiveNumber(text: string | undefined): number | undefined {
  const number = Number(text);
  return Number.isFinite(number) && number > 0 ? number : undefined;
}

export const security = {
  idleMode: ruledSetting(
    venueSettings.idleMode,
    (text) => asChoice(text, IDLE_MODES),
    (mode: IdleMode | undefined) => mode ?? "",
  ),
  idleMinutes: ruledSetting(venueSettings.lockAfterMinutes, positiveNumber, (minutes: number | undefined) =>
    String(minutes),
  ),
  coverBeforeRoster: switchSetting(venueSettings.coverBeforeRoster),
  /** Empty for the application's own mark. */
  coverImage: textSetting(venueSettings.coverImage),
};

/** A venue that set only the minutes, before there were modes, means to lock. */
export function effectiveIdleMode(mode: IdleMode | undefined, minutes: number | undefined): IdleMode {
  return mode ?? (minutes ? "lock" : "none");
}
