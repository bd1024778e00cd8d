// The device's Z report at the register close. What it ran is kept in the device store until the close is
// recorded, so a refused close or a restart in between never runs a second Z on the device.

import { messageOf } from "@/base/errors";
import { CommandError, unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { getItem } from "@/native/store";
import { type KeptZReport, runZReportOnce } from "@/services/fiscal-device/z-report";
import { activeDriver, configuredDevice, isOwnerHere } from "./active";
import { fiscalFailureText } from "./problems";
import { settleBeforeZ } from "./service";

const KEPT_KEY = "fiscal_z_report";

const keptReport = {
  load: () => getItem<KeptZReport>(KEPT_KEY),
  save: async (kept: KeptZReport) => {
    await unwrap(commands.storeSet({ key: KEPT_KEY, value: kept }));
  },
};

export const fiscalDevice = {
  isHere() {
    const config = configuredDevice();
    return config !== undefined && isOwnerHere(config.ownerDeviceId);
  },

  isElsewhere() {
    const config = configuredDevice();
    return config !== undefined && !isOwnerHere(config.ownerDeviceId);
  },

  async runZReport(sessionId: string): Promise<string> {
    const kept = await keptReport.load();
    if (kept?.sessionId === sessionId && kept.zRef) return kept.zRef;
    const driver = await activeDriver();
    try {
      if (!driver) throw new Error("the fiscal device is not set up on this terminal");
      await settleBeforeZ();
      return await runZReportOnce(driver, keptReport, sessionId);
    } catch (error) {
      // The close says it beside the Z that it then takes as typed, in the screen's words.
      if (error instanceof CommandError) throw error;
      throw new Error(fiscalFailureText(messageOf(error), "z"), { cause: error });
    }
  },

  async forgetZReport(sessionId: string) {
    const kept = await keptReport.load();
    if (kept?.sessionId === sessionId) await unwrap(commands.storeRemove(KEPT_KEY));
  },
};
