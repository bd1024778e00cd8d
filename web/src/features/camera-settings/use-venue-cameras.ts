// What the camera settings page keeps while it is open: the sources as edited, this device's masked secrets,
// and the writes, each told in the user's words when refused.

import { useEffect, useState } from "react";
import { newCameraId, saveCameraSettings } from "@/domain/cameras/saving";
import {
  maskSecret,
  providerSecret,
  removeProviderSecret,
  storeProviderSecret,
} from "@/domain/cameras/secrets";
import type { CameraProvider, CameraSettings } from "@/domain/cameras/settings";
import { showFailure } from "@/domain/failures";
import { t } from "@/i18n";
import type { CameraInfo } from "@/services/cameras/adapter";

/** Each provider's secret on this device, masked; undefined until all have been read. */
export function useMaskedSecrets(providerIds: readonly string[]) {
  const [masked, setMasked] = useState<Record<string, string | undefined>>();
  const wanted = providerIds.join(" ");
  useEffect(() => {
    let current = true;
    const ids = wanted ? wanted.split(" ") : [];
    void Promise.all(ids.map(providerSecret)).then((secrets) => {
      if (current)
        setMasked(
          Object.fromEntries(ids.map((id, index) => [id, secrets[index] && maskSecret(secrets[index])])),
        );
    });
    return () => {
      current = false;
    };
  }, [wanted]);

  async function keep(providerId: string, secret: string) {
    await storeProviderSecret(providerId, secret);
    setMasked((shown) => ({ ...shown, [providerId]: maskSecret(secret) }));
  }
  async function forget(providerId: string) {
    await removeProviderSecret(providerId);
    setMasked((shown) => ({ ...shown, [providerId]: undefined }));
  }
  return { masked, keep, forget };
}

/** Writes what differs from what is stored now; a refusal is told and answers false. */
export async function saveCameras(after: Partial<CameraSettings>): Promise<boolean> {
  try {
    await saveCameraSettings(after);
    return true;
  } catch (error) {
    showFailure(error, t("tessaron.cameras.settings_save_failed"));
    return false;
  }
}

export function newProvider(): CameraProvider {
  return { id: newCameraId("cp"), type: "unifi", name: "", host: "", insecureTls: true, settings: {} };
}

/** The venue's list with the listed camera in it, once. */
export function withCamera(settings: CameraSettings, providerId: string, camera: CameraInfo) {
  const { registry } = settings;
  if (registry.some((entry) => entry.providerId === providerId && entry.externalId === camera.id))
    return registry;
  return [
    ...registry,
    { id: newCameraId("cam"), providerId, externalId: camera.id, name: camera.name, quality: "low" as const },
  ];
}
