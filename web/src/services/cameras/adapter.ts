// What every kind of camera source offers the screens, and the adapter for a provider of the venue.

import { providerSecret } from "@/domain/cameras/secrets";
import type { CameraProvider } from "@/domain/cameras/settings";
import { t } from "@/i18n";
import type { Picture } from "./requests";
import { rtspAdapter } from "./rtsp";
import { unifiAdapter } from "./unifi";

export interface CameraInfo {
  /** The provider's own id of the camera. */
  id: string;
  name: string;
  model?: string;
  online: boolean;
  fovDeg?: number;
  capabilities?: { hdr: boolean; mic: boolean; speaker: boolean; detects?: string[] };
}

export interface ConnectResult {
  ok: boolean;
  message: string;
  cameraCount?: number;
  console?: { name?: string; version?: string };
}

export interface StreamSource {
  url: string;
  transport: "rtsp" | "rtsps";
  insecureTls: boolean;
}

export interface ProviderAdapter {
  connect(): Promise<ConnectResult>;
  listCameras(): Promise<CameraInfo[]>;
  snapshot(cameraId: string): Promise<Picture | undefined>;
  streamSource(cameraId: string, quality: "low" | "high"): Promise<StreamSource | undefined>;
}

/** None for a type that this build has no adapter for. */
export function adapterOf(provider: CameraProvider, secret: string | undefined): ProviderAdapter | undefined {
  if (provider.type === "unifi") return unifiAdapter(provider, secret);
  if (provider.type === "rtsp") return rtspAdapter(provider, secret);
  return undefined;
}

/** The adapter with the secret read from the store at this moment. */
export async function adapterFor(provider: CameraProvider): Promise<ProviderAdapter | undefined> {
  return adapterOf(provider, await providerSecret(provider.id));
}

export const providerText = (key: string, values?: Record<string, unknown>) =>
  t(`tessaron.cameras.provider.${key}`, values);
