// The venue's camera settings: nine keys read as one record, and saved as one write of the keys that changed.
// No password is ever part of them: a stream or snapshot address loses its user information before it is saved.

import { CommandError, errorMessage } from "@/native/answer";
import type { CameraEntry as StoredEntry, CameraProvider as StoredProvider } from "@/native/bindings.gen";
import { venueSettings } from "@/native/settings.gen";
import {
  change,
  declaredSetting,
  documentSetting,
  getSetting,
  type ReadOnlySetting,
  type SettingChange,
  saveSettings,
  useSetting,
} from "../settings";
import { splitCredentials } from "./address";

export type CameraQuality = "low" | "high";

export interface CameraProvider {
  id: string;
  /** "unifi" or "rtsp"; another is kept and shown as one this build has no adapter for. */
  type: string;
  name: string;
  host: string;
  insecureTls: boolean;
  /** The kind's other fields, none of them secret. */
  settings: Record<string, string>;
}

export interface CameraEntry {
  id: string;
  providerId: string;
  externalId: string;
  name: string;
  quality: CameraQuality;
  area?: string;
}

export interface CameraSettings {
  enabled: boolean;
  wall: boolean;
  overlay: boolean;
  preferLive: boolean;
  providers: CameraProvider[];
  registry: CameraEntry[];
  /** Unset: the master hosts live video. */
  hostDeviceId?: string;
  restreamerUrl?: string;
  viewRoles: string[];
}

const text = (value: unknown) => (typeof value === "string" ? value : "");

function textMap(value: unknown): Record<string, string> {
  if (typeof value !== "object" || value === null) return {};
  return Object.fromEntries(
    Object.entries(value).filter((pair): pair is [string, string] => typeof pair[1] === "string"),
  );
}

function readProvider(stored: StoredProvider): CameraProvider[] {
  if (!stored.id) return [];
  return [
    {
      id: stored.id,
      type: text(stored.type),
      name: text(stored.name),
      host: text(stored.host),
      insecureTls: stored.insecureTls !== false,
      settings: textMap(stored.settings),
    },
  ];
}

function readEntry(stored: StoredEntry): CameraEntry[] {
  if (!stored.id) return [];
  const area = stored.area?.trim();
  return [
    {
      id: stored.id,
      providerId: text(stored.providerId),
      externalId: text(stored.externalId),
      name: text(stored.name),
      quality: stored.quality === "low" ? "low" : "high",
      ...(area && { area }),
    },
  ];
}

/** The addresses of a provider without user information; the user name moves to its own field. */
export function withoutCredentials(provider: CameraProvider): CameraProvider {
  const settings = { ...provider.settings };
  for (const field of ["url", "snapshotUrl"]) {
    const written = settings[field];
    if (!written) continue;
    const { address, username } = splitCredentials(written);
    settings[field] = address;
    if (username && !settings.username?.trim()) settings.username = username;
  }
  return { ...provider, settings };
}

const providersSetting = documentSetting(venueSettings.cameraProviders, (stored) =>
  stored.flatMap(readProvider),
);
const registrySetting = documentSetting(venueSettings.cameraRegistry, (stored) => stored.flatMap(readEntry));

export const cameraSettings = {
  enabled: declaredSetting(venueSettings.camerasEnabled),
  wall: declaredSetting(venueSettings.camerasWall),
  overlay: declaredSetting(venueSettings.camerasOverlay),
  preferLive: declaredSetting(venueSettings.camerasPreferLive),
  viewRoles: documentSetting(venueSettings.cameraViewRoles, (roles) => roles.filter((role) => role !== "")),
  hostDeviceId: declaredSetting(venueSettings.cameraHostDevice),
  restreamerUrl: declaredSetting(venueSettings.cameraRestreamerUrl),
  providers: {
    ...providersSetting,
    print: (providers: CameraProvider[]) => providersSetting.print(providers.map(withoutCredentials)),
  },
  registry: registrySetting,
};

type Key = keyof typeof cameraSettings;

/** The order in which changed keys are written. */
const WRITE_ORDER: readonly Key[] = [
  "enabled",
  "wall",
  "overlay",
  "preferLive",
  "viewRoles",
  "hostDeviceId",
  "restreamerUrl",
  "providers",
  "registry",
];

function readWith(read: <T>(setting: ReadOnlySetting<T>) => T): CameraSettings {
  const hostDeviceId = read(cameraSettings.hostDeviceId);
  const restreamerUrl = read(cameraSettings.restreamerUrl);
  return {
    enabled: read(cameraSettings.enabled),
    wall: read(cameraSettings.wall),
    overlay: read(cameraSettings.overlay),
    preferLive: read(cameraSettings.preferLive),
    providers: read(cameraSettings.providers),
    registry: read(cameraSettings.registry),
    ...(hostDeviceId && { hostDeviceId }),
    ...(restreamerUrl && { restreamerUrl }),
    viewRoles: read(cameraSettings.viewRoles),
  };
}

export function readCameraSettings(): CameraSettings {
  return readWith(getSetting);
}

/** The same, drawn again whenever one of them changes. */
export function useCameraSettings(): CameraSettings {
  // Each reader is called once, in the same order, on every draw.
  return readWith(useSetting);
}

/** The writes that turn `before` into `after`: the keys whose stored text would change, in their order. */
export function cameraSettingsChanges(
  before: CameraSettings,
  after: Partial<CameraSettings>,
): SettingChange[] {
  return WRITE_ORDER.flatMap((key) => {
    if (!(key in after)) return [];
    const setting = cameraSettings[key] as (typeof cameraSettings)["enabled"];
    const [, was] = change(setting, before[key] as never);
    const written = change(setting, after[key] as never);
    return written[1] === was ? [] : [written];
  });
}

const SAVE_REFUSED = "could not save camera settings";

/** Writes what differs from `before`, in one write. Throws the failure's own words. */
export async function saveCameraSettings(before: CameraSettings, after: Partial<CameraSettings>) {
  const changes = cameraSettingsChanges(before, after);
  if (changes.length === 0) return;
  try {
    await saveSettings(...changes);
  } catch (error) {
    const refused = error instanceof CommandError && error.rejection !== undefined;
    throw new Error(refused ? SAVE_REFUSED : errorMessage(error, SAVE_REFUSED));
  }
}

/** A new provider or camera id: the prefix, the time in base 36 and four random base-36 characters. */
export function newCameraId(prefix: "cp" | "cam", now = Date.now()): string {
  const random = Array.from(crypto.getRandomValues(new Uint8Array(4)), (byte) => (byte % 36).toString(36));
  return `${prefix}_${now.toString(36)}${random.join("")}`;
}
