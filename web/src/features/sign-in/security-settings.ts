import { asChoice } from "@/domain/documents";
import { defineSetting, switchSetting, textSetting } from "@/domain/settings";

export const IDLE_MODES = ["none", "screensaver", "lock"] as const;

export type IdleMode = (typeof IDLE_MODES)[number];

function positiveNumber(text: string | undefined): number | undefined {
  const number = Number(text);
  return Number.isFinite(number) && number > 0 ? number : undefined;
}

export const security = {
  idleMode: defineSetting<IdleMode | undefined>(
    "security.idleMode",
    (text) => asChoice(text, IDLE_MODES),
    String,
  ),
  idleMinutes: defineSetting("security.lockAfterMinutes", positiveNumber, String),
  coverBeforeRoster: switchSetting("security.coverBeforeRoster"),
  /** Empty for the application's own mark. */
  coverImage: textSetting("security.coverImage"),
};

/** A venue that set only the minutes, before there were modes, means to lock. */
export function effectiveIdleMode(mode: IdleMode | undefined, minutes: number | undefined): IdleMode {
  return mode ?? (minutes ? "lock" : "none");
}
