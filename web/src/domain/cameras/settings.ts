// The venue's cameras as every screen reads them: the camera switches, where pictures come from and which
// cameras there are. Entries without an id are left out; every other field has its default here.

import { useMemo } from "react";
import type { CameraEntry as StoredEntry, CameraProvider as StoredProvider } from "@/native/bindings.gen";
import type { Kept } from "@/native/settings";
import { venueSettings } from "@/native/settings.gen";
import {
  declaredSetting,
  documentSetting,
  getSetting,
  type Setting,
  textSetting,
  useSettingsStore,
} from "../settings";

export interface CameraProvider {
  id: string;
  /** Another text has no adapter in this build. */
  type: string;
  name: string;
  host: string;
  insecureTls: boolean;
  /** The adapter's other fields, none of them secret: for "rtsp" `url`, `username` and `snapshotUrl`. */
  settings: Record<string, string>;
}

export interface CameraEntry {
  id: string;
  providerId: string;
  externalId: string;
  name: string;
  quality: "low" | "high";
  /** Trimmed; absent when blank. */
  area?: string;
}

export interface CameraSettings {
  enabled: boolean;
  wall: boolean;
  overlay: boolean;
  preferLive: boolean;
  providers: CameraProvider[];
  registry: CameraEntry[];
  /** The device that produces live video; none when the master does. */
  hostDeviceId?: string;
  /** A restreamer that the venue runs already. */
  restreamerUrl?: string;
  viewRoles: string[];
}

const text = (value: unknown) => (typeof value === "string" ? value : "");

function readProvider(stored: Kept<StoredProvider>): CameraProvider | undefined {
  if (!stored.id) return undefined;
  const settings: Record<string, string> = {};
  for (const [key, value] of Object.entries(stored.settings ?? {})) {
    if (typeof value === "string") settings[key] = value;
  }
  return {
    id: stored.id,
    type: text(stored.type),
    name: text(stored.name),
    host: text(stored.host),
    insecureTls: stored.insecureTls !== false,
    settings,
  };
}

function readEntry(stored: Kept<StoredEntry>): CameraEntry | undefined {
  if (!stored.id) return undefined;
  const area = text(stored.area).trim();
  return {
    id: stored.id,
    providerId: text(stored.providerId),
    externalId: text(stored.externalId),
    name: text(stored.name),
    quality: stored.quality === "low" ? "low" : "high",
    ...(area && { area }),
  };
}

const present = <T>(entry: T | undefined): entry is T => entry !== undefined;

export const cameraSettings = {
  enabled: declaredSetting(venueSettings.camerasEnabled),
  wall: declaredSetting(venueSettings.camerasWall),
  overlay: declaredSetting(venueSettings.camerasOverlay),
  preferLive: declaredSetting(venueSettings.camerasPreferLive),
  providers: documentSetting(venueSettings.cameraProviders, (stored) =>
    stored.map(readProvider).filter(present),
  ),
  registry: documentSetting(venueSettings.cameraRegistry, (stored) => stored.map(readEntry).filter(present)),
  hostDeviceId: textSetting(venueSettings.cameraHostDevice),
  restreamerUrl: textSetting(venueSettings.cameraRestreamerUrl),
  viewRoles: declaredSetting(venueSettings.cameraViewRoles),
} satisfies Record<keyof CameraSettings, Setting<unknown>>;

/** The camera settings as they stand; settings are loaded before the first screen and whenever one changes. */
export function readCameraSettings(): CameraSettings {
  const host = getSetting(cameraSettings.hostDeviceId).trim();
  const restreamer = getSetting(cameraSettings.restreamerUrl).trim();
  return {
    enabled: getSetting(cameraSettings.enabled),
    wall: getSetting(cameraSettings.wall),
    overlay: getSetting(cameraSettings.overlay),
    preferLive: getSetting(cameraSettings.preferLive),
    providers: getSetting(cameraSettings.providers),
    registry: getSetting(cameraSettings.registry),
    ...(host && { hostDeviceId: host }),
    ...(restreamer && { restreamerUrl: restreamer }),
    viewRoles: [...getSetting(cameraSettings.viewRoles)],
  };
}

/** The same, drawn again whenever a setting changes. */
export function useCameraSettings(): CameraSettings {
  const stored = useSettingsStore();
  // biome-ignore lint/correctness/useExhaustiveDependencies: the store's map is new whenever a setting changes
  return useMemo(readCameraSettings, [stored]);
}

/** The name a camera goes by: its own, else the provider's id of it. */
export function cameraName(camera: Pick<CameraEntry, "name" | "externalId">): string {
  return camera.name.trim() || camera.externalId;
}
