// What the page works out about a device and about the master's network.

import { compareVersions } from "@/domain/versions";
import type { ConnectedDevice, DeviceView, LanStatus } from "@/native/bindings.gen";

/** In the order of the list. An assistant calls when it needs to, so it is never connected or away. */
const PRESENCES = ["this_device", "connected", "away", "assistant", "former_master", "revoked"] as const;

export type Presence = (typeof PRESENCES)[number];

export interface DeviceFacts {
  device: DeviceView;
  presence: Presence;
  connection: ConnectedDevice | undefined;
  version: string | undefined;
  standing: "same" | "behind" | "ahead" | "unknown";
}

interface Master {
  id: string;
  version: string;
}

function presenceOf(device: DeviceView, isConnected: boolean, master: Master): Presence {
  if (device.id === master.id) return "this_device";
  if (!device.active) return "revoked";
  if (device.role === "master") return "former_master";
  if (device.role === "agent") return "assistant";
  return isConnected ? "connected" : "away";
}

function standingOf(version: string | undefined, master: Master): DeviceFacts["standing"] {
  if (!version || !master.version) return "unknown";
  const order = compareVersions(version, master.version);
  if (order === 0) return "same";
  return order < 0 ? "behind" : "ahead";
}

export function deviceFacts(
  devices: DeviceView[],
  connected: ConnectedDevice[],
  master: Master,
): DeviceFacts[] {
  return devices
    .map((device) => {
      const connection = connected.find(({ deviceId }) => deviceId === device.id);
      const reported = connection?.appVersion ?? device.appVersion;
      const version = (device.id === master.id ? master.version : reported) || undefined;
      const presence = presenceOf(device, connection !== undefined, master);
      return { device, presence, connection, version, standing: standingOf(version, master) };
    })
    .sort((a, b) => PRESENCES.indexOf(a.presence) - PRESENCES.indexOf(b.presence));
}

/**
 * The roles whose screens act on the master's update request. A kiosk or a customer display stands before guests
 * with nobody to agree to a restart, so it lets the request pass; staff update a kiosk from its own menu.
 */
const HEARS_UPDATE_REQUESTS = new Set(["terminal", "kds"]);

/** The devices that would act on an update request now and run an older build than the master. */
export function devicesBehind(facts: DeviceFacts[]): DeviceFacts[] {
  return facts.filter(
    ({ device, presence, standing }) =>
      presence === "connected" && standing === "behind" && HEARS_UPDATE_REQUESTS.has(device.role),
  );
}

/** What a joining device is told to type. The server listens on IPv4 only. */
export function addressesToType({ addresses, listeningOn, port }: LanStatus): string[] {
  return addresses.filter((host) => !host.includes(":")).map((host) => `${host}:${listeningOn ?? port}`);
}
