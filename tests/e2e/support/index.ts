// What a browser test imports. Every test gets a host of its own.

import { test as base } from "@playwright/test";
import {
  type FiscalDevice,
  type FiscalDeviceOptions,
  startFiscalDevice,
} from "../../support/fiscal-device/index.ts";
import { type DemoVenue, seedDemoVenue } from "./demo-venue.ts";
import { Host } from "./host.ts";
import { joinVenue, type PairedDevice, type ReplicaRole } from "./network.ts";
import { serveSources } from "./sources.ts";

interface Fixtures {
  /** A device that is not set up. */
  host: Host;
  /** The same device as the master of the demonstration café. */
  venue: DemoVenue;
  /** Starts one more device, which ends with the test. */
  startHost: () => Promise<Host>;
  /** Starts one more device, pairs it with `venue` over TLS and waits until it is live. */
  pair: (role?: ReplicaRole, name?: string) => Promise<PairedDevice>;
  /** An origin that serves the unbundled sources in front of `host`, for a test that reaches into a module. */
  sources: string;
  /** A fiscal device on a line of its own, which ends with the test; `driveFiscalDevice` wires a venue to it. */
  fiscalDevice: FiscalDevice;
  fiscalDeviceOptions: FiscalDeviceOptions;
  /** The front end that every host of the test serves: the bundle of the tree, unless a test builds its own. */
  webDir: string | undefined;
}

export const test = base.extend<Fixtures>({
  webDir: [undefined, { option: true }],
  startHost: async ({ webDir }, use) => {
    const hosts: Host[] = [];
    await use(() => {
      const host = new Host();
      if (webDir) host.webDir = webDir;
      hosts.push(host);
      return host.start();
    });
    await Promise.all(hosts.map((host) => host.remove()));
  },
  host: async ({ startHost }, use) => use(await startHost()),
  venue: async ({ host }, use) => use(await seedDemoVenue(host)),
  pair: ({ venue, startHost }, use) =>
    use(async (role, name) => joinVenue(await startHost(), venue, role, name)),
  fiscalDeviceOptions: [{}, { option: true }],
  fiscalDevice: async ({ fiscalDeviceOptions }, use) => {
    const device = await startFiscalDevice(fiscalDeviceOptions);
    await use(device);
    await device.stop();
  },
  sources: async ({ host, page }, use) => {
    const server = await serveSources(host);
    await use(server.url);
    await page.close();
    await server.close();
  },
});

export { expect } from "@playwright/test";
export { DEMO_MENU } from "./demo-menu.ts";
export { DEMO_IDENTITY, DEMO_STAFF, type DemoRole, type DemoVenue } from "./demo-venue.ts";
export { driveFiscalDevice, type FiscalDevice, type FiscalWiring, OPERATOR_PASSWORD_KEY } from "./fiscal.ts";
export type { Host } from "./host.ts";
export { linkBecomes, openNetwork, type PairedDevice } from "./network.ts";
export { closeOpenCheckWhenShown, installProbe, keepEnglish, open, shots, signIn } from "./pages.ts";
export { pairingCode } from "./wire-device.ts";
