// How the venue wants its devices to update. Set on the master, read by every device.

import { useSession } from "@/domain/session";
import {
  defineSetting,
  getSetting,
  loadSettings,
  type Setting,
  switchSetting,
  useSetting,
} from "@/domain/settings";
import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { venueSettings } from "@/native/settings.gen";

export interface UpdateSettings {
  autoCheck: boolean;
  autoInstall: boolean;
  /** Trimmed; empty for the built-in feed. */
  endpoint: string;
}

const autoCheck = switchSetting(venueSettings.updateAutoCheck);
const autoInstall = switchSetting(venueSettings.updateAutoInstall);

/** A JSON text; anything but a text, such as a number, reads as the built-in feed. */
const endpoint: Setting<string> = defineSetting(
  venueSettings.updateEndpoint,
  (text) => {
    try {
      const value: unknown = JSON.parse(text ?? "");
      return typeof value === "string" ? value.trim() : "";
    } catch {
      return "";
    }
  },
  (value) => JSON.stringify(value.trim()),
);

export function useUpdateSettings(): UpdateSettings {
  return {
    autoCheck: useSetting(autoCheck),
    autoInstall: useSetting(autoInstall),
    endpoint: useSetting(endpoint),
  };
}

export function updateSettingsNow(): UpdateSettings {
  return {
    autoCheck: getSetting(autoCheck),
    autoInstall: getSetting(autoInstall),
    endpoint: getSetting(endpoint),
  };
}

/** Writes all three at once in the signed-in person's name, then reads the venue's settings again. */
export async function saveUpdateSettings(next: UpdateSettings): Promise<void> {
  const actorStaffId = useSession.getState().staff?.id ?? "";
  await unwrap(
    commands.setVenueConfigAs({
      actorStaffId,
      entries: [
        [autoCheck.key, autoCheck.print(next.autoCheck)],
        [autoInstall.key, autoInstall.print(next.autoInstall)],
        [endpoint.key, endpoint.print(next.endpoint)],
      ],
    }),
  );
  await loadSettings();
}
