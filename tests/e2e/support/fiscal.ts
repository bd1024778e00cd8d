// A fiscal device on a line of its own, and the venue settings that make a host drive it. The `fiscalDevice`
// fixture starts the device and stops it after the test; `test.use({ fiscalDeviceOptions })` sets it up otherwise.
//
//   test("…", async ({ venue, fiscalDevice }) => {
//     await driveFiscalDevice(venue, fiscalDevice);                  // in Georgia, from the master, operator 1
//     await driveFiscalDevice(venue, fiscalDevice, { owner: till.deviceId, ownerHost: till.host });
//     fiscalDevice.set({ paper: "low" });                            // and everything else of the stand-in
//   });

import type { FiscalDevice } from "../../support/fiscal-device/index.ts";
import type { Host } from "./host.ts";

export type { FiscalDevice, FiscalDeviceOptions } from "../../support/fiscal-device/index.ts";

export interface FiscalWiring {
  /** The device id of the terminal whose cable it is on; "master", the default, for whichever device is master. */
  owner?: string;
  /** The host that owns the cable, when it is not the one whose settings are written. */
  ownerHost?: Host;
  baud?: string;
  operatorNumber?: string;
  /** Kept in the owner's secret store, as the settings page keeps it; "0000" is what the device expects. */
  password?: string;
  taxGroup?: string;
}

/** The key under which the owner device keeps the operator's password. */
export const OPERATOR_PASSWORD_KEY = "fiscal_operator_credential";

/** Writes the venue's settings that make `host`'s venue register its cash sales on `device`. */
export async function driveFiscalDevice(host: Host, device: FiscalDevice, wiring: FiscalWiring = {}) {
  await host.configure({
    "venue.country": "GE",
    "fiscal.path": JSON.stringify("daisy"),
    "fiscal.device": {
      driverId: "daisy",
      ownerDeviceId: wiring.owner ?? "master",
      settings: {
        port: device.path,
        baud: wiring.baud ?? "9600",
        operatorNumber: wiring.operatorNumber ?? "1",
        taxGroup: wiring.taxGroup ?? "A",
      },
    },
  });
  await (wiring.ownerHost ?? host).store(OPERATOR_PASSWORD_KEY, { password: wiring.password ?? "0000" });
}
