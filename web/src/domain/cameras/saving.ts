// Saving the camera settings: one write of the keys that changed, in their order, and never a password that
// an address still carries.

import { failureText } from "@/domain/failures";
import { CommandError } from "@/native/answer";
import { change, type Setting, type SettingChange, saveSettings } from "../settings";
import { splitUserInfo } from "./providers/user-info";
import { type CameraProvider, type CameraSettings, cameraSettings, readCameraSettings } from "./settings";

/** The order in which changed keys are written. */
const WRITE_ORDER = [
  "enabled",
  "wall",
  "overlay",
  "preferLive",
  "viewRoles",
  "hostDeviceId",
  "restreamerUrl",
  "providers",
  "registry",
] as const satisfies readonly (keyof CameraSettings)[];

/** The addresses of a provider without user information; the user name moves to its own field. */
function withoutCredentials(provider: CameraProvider): CameraProvider {
  const settings = { ...provider.settings };
  for (const field of ["url", "snapshotUrl"]) {
    const written = settings[field];
    if (!written) continue;
    const { address, username } = splitUserInfo(written);
    settings[field] = address;
    if (username && !settings.username?.trim()) settings.username = username;
  }
  return { ...provider, settings };
}

function written(key: (typeof WRITE_ORDER)[number], settings: Partial<CameraSettings>): SettingChange {
  const value = key === "providers" ? settings.providers?.map(withoutCredentials) : settings[key];
  // Cleared texts are written as the empty text.
  return change(cameraSettings[key] as Setting<unknown>, value ?? (key === "providers" ? [] : ""));
}

/** The writes that turn `before` into `after`: the keys whose stored text would change, in their order. */
export function cameraSettingsChanges(
  before: CameraSettings,
  after: Partial<CameraSettings>,
): SettingChange[] {
  return WRITE_ORDER.flatMap((key) => {
    if (!(key in after)) return [];
    const next = written(key, after);
    return next[1] === written(key, before)[1] ? [] : [next];
  });
}

const SAVE_REFUSED = "could not save camera settings";

/** Writes what differs from what is stored now, in one write. Throws the failure's own words. */
export async function saveCameraSettings(after: Partial<CameraSettings>): Promise<void> {
  const changes = cameraSettingsChanges(readCameraSettings(), after);
  if (changes.length === 0) return;
  try {
    await saveSettings(...changes);
  } catch (error) {
    const refused = error instanceof CommandError && error.rejection !== undefined;
    throw new Error(refused ? SAVE_REFUSED : failureText(error, SAVE_REFUSED));
  }
}

/** A new provider or camera id: the prefix, the time in base 36 and four random base-36 characters. */
export function newCameraId(prefix: "cp" | "cam", now = Date.now()): string {
  const random = Array.from(crypto.getRandomValues(new Uint8Array(4)), (byte) => (byte % 36).toString(36));
  return `${prefix}_${now.toString(36)}${random.join("")}`;
}
