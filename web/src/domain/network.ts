// The venue's devices and the network that joins them.

import { create } from "zustand";
import { errorMessage } from "@/base/errors";
import { unwrap } from "@/native/answer";
import { type ConnectedDevice, commands, type DeviceView, type LanStatus } from "@/native/bindings.gen";
import { logger } from "@/native/log";
import { type NativeQuery, reload } from "@/native/query";
import { useSession } from "./session";

const LIVENESS_MS = 5_000;

/** The active devices, on any device. */
export const pairedDevicesQuery: NativeQuery<DeviceView[]> = {
  key: ["paired-devices"],
  read: () => unwrap(commands.listPairedDevices()),
  reloadOn: ["device."],
};

/** The whole registry, with what each device last did. Master only, as is all below. */
export const devicesQuery: NativeQuery<DeviceView[]> = {
  key: ["devices"],
  read: () => unwrap(commands.listDevices()),
  reloadOn: ["device."],
  refreshMs: LIVENESS_MS,
};

export const connectedDevicesQuery: NativeQuery<ConnectedDevice[]> = {
  key: ["connected-devices"],
  read: () => unwrap(commands.connectedDevices()),
  reloadOn: ["device."],
  refreshMs: LIVENESS_MS,
};

/**
 * The multi-device switch as the network last told it. With none stored the network is on while devices are
 * paired, which the stored settings alone cannot tell, so this is what the switch reads once it has answered.
 */
export const useNetworkSwitch = create<{ enabled?: boolean; unreadable?: string }>(() => ({}));

function answered(enabled: boolean | undefined, unreadable?: string) {
  const shown = useNetworkSwitch.getState();
  if (shown.enabled !== enabled || shown.unreadable !== unreadable)
    useNetworkSwitch.setState({ enabled, unreadable }, true);
}

async function readLanStatus(): Promise<LanStatus> {
  try {
    const status = await unwrap(commands.lanSettings());
    answered(status.enabled);
    return status;
  } catch (error) {
    logger.warn(`lan settings unreadable: ${errorMessage(error)}`);
    answered(undefined, "lan settings unreadable");
    throw error;
  }
}

/** It follows the clock too, since the machine's addresses change without an event. */
export const lanStatusQuery: NativeQuery<LanStatus> = {
  key: ["lan-settings"],
  read: readLanStatus,
  reloadOn: ["config.updated", "device."],
  refreshMs: LIVENESS_MS,
};

export type NetworkSettings = Pick<LanStatus, "enabled" | "advertise" | "port">;

/** Changes some of the settings and applies them at once, in the name of whoever is signed in. */
export async function saveNetworkSettings(changes: Partial<NetworkSettings>): Promise<void> {
  const { enabled, advertise, port } = { ...(await lanStatusQuery.read()), ...changes };
  await unwrap(
    commands.setLanSettings({
      enabled,
      advertise,
      port,
      actorStaffId: useSession.getState().staff?.id ?? "",
    }),
  );
  await reload(lanStatusQuery.key);
}
