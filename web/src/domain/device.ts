// Who this device is in its venue, and how its link to the master stands.

import { create } from "zustand";
import { t } from "@/i18n";
import { commands, type DeviceProfile, type DeviceRole } from "@/native/bindings.gen";
import { listen } from "@/native/transport";

export type { DeviceRole };

export type LinkStatus =
  | "connecting"
  | "live"
  | "stale"
  | "version_unsupported"
  | "identity_mismatch"
  | "revoked"
  | "behind_master"
  | "unconfigured";

interface DeviceState {
  /** `undefined` until it has been read; `null` on a device that is not set up. */
  profile: DeviceProfile | null | undefined;
  /** `undefined` until it has been read. */
  link: LinkStatus | undefined;
}

export const useDeviceStore = create<DeviceState>(() => ({ profile: undefined, link: undefined }));

/** Makes the window that of this device: at start, after set-up and after joining. */
export function adoptProfile(profile: DeviceProfile | null) {
  useDeviceStore.setState({ profile, link: undefined });
}

/** The name that a master gives itself when its venue is made, which it keeps until someone renames it. */
const MASTER_OWN_NAME = "Master";

/** A device's name as shown: the one that a master gave itself is said in the screen's language. */
export function shownDeviceName(device: { name: string; role: string }): string {
  return device.role === "master" && device.name === MASTER_OWN_NAME
    ? t("tessaron.devices.role_master")
    : device.name;
}

export function deviceRole(): DeviceRole | undefined {
  return useDeviceStore.getState().profile?.role as DeviceRole | undefined;
}

/** The id that this device's commands carry. */
export function deviceId(): string {
  return useDeviceStore.getState().profile?.deviceId ?? "master";
}

export function isTraining(): boolean {
  return Boolean(useDeviceStore.getState().profile?.training);
}

export function useProfile(): DeviceProfile | undefined {
  return useDeviceStore((device) => device.profile ?? undefined);
}

export function useIsMaster(): boolean {
  return useProfile()?.role === "master";
}

export function useLinkStatus(): LinkStatus {
  return useDeviceStore((device) => device.link ?? "live");
}

/** Keeps the link's status current until the answered function is called. */
export function followLink(): () => void {
  commands.lanStatus().then(
    // An event that arrived meanwhile is newer than this answer.
    (status) => useDeviceStore.setState(({ link }) => ({ link: link ?? (status as LinkStatus) })),
    () => {},
  );
  return listen<LinkStatus>("tessaron://status", (link) => useDeviceStore.setState({ link }));
}
