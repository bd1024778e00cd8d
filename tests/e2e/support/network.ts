// Several devices of one venue, talking over real TLS on this machine.

import { expect } from "@playwright/test";
import type { DeviceProfile, LanStatus } from "@/native/bindings.gen";
import type { DemoVenue } from "./demo-venue.ts";
import type { Host } from "./host.ts";
import { occupyPort, pairingCode, setNetwork } from "./wire-device.ts";

export type ReplicaRole = "terminal" | "kds" | "display" | "kiosk";

/** It knows the café's staff, so `signIn` and `submit` work on it as on the master. */
export type PairedDevice = DemoVenue & { deviceId: string };

/** Has a master listen, on a new port if `anew`, without announcing itself. Answers its address. */
export async function openNetwork(master: Host, { anew = false } = {}): Promise<string> {
  const { listeningOn } = await master.invoke<LanStatus>("lan_settings");
  if (listeningOn && !anew) return `https://127.0.0.1:${listeningOn}`;

  const { port, release } = await occupyPort();
  await release();
  expect(await setNetwork(master, true, port)).toMatchObject({ error: null });
  return `https://127.0.0.1:${port}`;
}

export function linkBecomes(device: Host, status: string): Promise<void> {
  return expect.poll(() => device.invoke("lan_status"), { timeout: 20_000, intervals: [50] }).toBe(status);
}

export async function joinVenue(
  host: Host,
  master: DemoVenue,
  role: ReplicaRole = "terminal",
  deviceName = `Second ${role}`,
): Promise<PairedDevice> {
  const masterUrl = await openNetwork(master);
  const code = await pairingCode(master);
  const profile = await host.invoke<DeviceProfile>("setup_replica", { masterUrl, code, deviceName, role });
  await linkBecomes(host, "live");
  const staffId = role === "terminal" ? master.staffId : role;
  return Object.assign(host, { staff: master.staff, staffId, deviceId: profile.deviceId as string });
}
