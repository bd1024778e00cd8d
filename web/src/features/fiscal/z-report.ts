// The device's Z report at the register close. Its reference is kept in the device store until the close is
// recorded, so a refused close or a restart in between never runs a second Z on the device.
import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { getItem } from "@/native/store";
import { activeDriver, configuredDevice, isOwnerHere } from "./active";

const KEPT_KEY = "fiscal_z_report";

interface KeptReport {
  sessionId: string;
  zRef: string;
}

export const fiscalDevice = {
  isHere() {
    const config = configuredDevice();
    return config !== undefined && isOwnerHere(config.ownerDeviceId);
  },

  async runZReport(sessionId: string): Promise<string> {
    const kept = await getItem<KeptReport>(KEPT_KEY);
    if (kept?.sessionId === sessionId && kept.zRef) return kept.zRef;
    const driver = await activeDriver();
    if (!driver) throw new Error("the fiscal device is not set up on this terminal");
    const { zRef } = await driver.zReport();
    await unwrap(commands.storeSet({ key: KEPT_KEY, value: { sessionId, zRef } satisfies KeptReport }));
    return zRef;
  },

  async forgetZReport(sessionId: string) {
    const kept = await getItem<KeptReport>(KEPT_KEY);
    if (kept?.sessionId === sessionId) await unwrap(commands.storeRemove(KEPT_KEY));
  },
};
