// How the intake engine speaks to whoever stands at the master: notices and the intake's sounds.

import { sound } from "@/domain/chimes";
import { type ChimeSlot, chimeOf } from "@/domain/external-order/intake-config";
import { tell } from "@/domain/notices";
import { logger } from "@/native/log";
import { venueSettings } from "@/native/settings.gen";
import type { IntakeNative } from "./intake-native";

export interface IntakeNotice {
  /** A notice with the key of one still shown replaces it. */
  key?: string;
  tone: "info" | "warning" | "error";
  title: string;
  description?: string;
  seconds: number;
}

export interface IntakeSignals {
  notice(notice: IntakeNotice): void;
  chime(slot: ChimeSlot): void;
}

/** Notices as the window tells them, and sounds unless this device is set to be silent. */
export function windowSignals(native: IntakeNative): IntakeSignals {
  let soundOn: Promise<boolean> | undefined;
  let broken = false;
  return {
    notice: ({ key, tone, title, description, seconds }) => {
      tell({ tone, title, description, id: key, duration: seconds * 1000 });
    },
    chime: (slot) => {
      soundOn ??= native.deviceEntry("sound_enabled").then((stored) => stored !== false);
      const stored = native.setting(venueSettings.intakeChimes).catch((error) => {
        logger.warn("intake chimes could not be read; the usual ones sound", error);
        return undefined;
      });
      void Promise.all([soundOn, stored]).then(([on, chimes]) => {
        const chime = chimeOf(chimes, slot);
        if (!on || broken || chime === "off") return;
        try {
          sound(chime);
        } catch (error) {
          // Without an audio context there is no sound until the window reloads.
          broken = true;
          logger.warn("intake sounds are off: the audio could not start", error);
        }
      });
    },
  };
}
