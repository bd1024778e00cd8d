// Several devices of one venue, talking over real TLS on this machine.

import { once } from "node:events";
import { type AddressInfo, createServer } from "node:net";
import { expect } from "@playwright/test";
import type { DeviceProfile, LanStatus, MintedPairingCode } from "@/native/bindings.gen";
import type { DemoVenue } from "./demo-venue.ts";
import type { Host } from "./host.ts";

export type ReplicaRole = "terminal" | "kds" | "display" | "kiosk";

/** It knows the café's staff, so `signIn` and `submit` work on it as on the master. */
export type PairedDevice = DemoVenue & { deviceId: string };

async function freePort(): Promise<number> {
  const server = createServer().listen(0);
  await once(server, "listening");
  const { port } = server.address() as AddressInfo;
  await once(server.close(), "close");
  return port;
}

/** Has a master listen, on a new port if `anew`, without announcing itself. Answers its address. */
export async function openNetwork(master: Host, { anew = false } = {}): Promise<string> {
  let status = await master.invoke<LanStatus>("lan_settings");
  if (anew || !status.listeningOn) {
    const settings = { enabled: true, advertise: false, port: await freePort(), actorStaffId: master.staffId };
    status = await master.invoke<LanStatus>("set_lan_settings", settings);
  }
  expect(status.error).toBeNull();
  return `https://127.0.0.1:${status.listeningOn}`;
}

export async function pairingCode(master: Host): Promise<string> {
  const actorStaffId = master.staffId;
  return (await master.invoke<MintedPairingCode>("generate_pairing_code", { actorStaffId })).code;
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
