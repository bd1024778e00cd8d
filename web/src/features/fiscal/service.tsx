// Follows the venue's events on the terminal that drives the fiscal device and rings each cash payment there.
import { useEffect, useState } from "react";
import { inOneWindow } from "@/domain/one-window";
import { loadSettings } from "@/domain/settings";
import { submitAs } from "@/domain/submit";
import { t } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { onAnyEvent } from "@/native/events";
import { logger } from "@/native/log";
import { getItem } from "@/native/store";
import { type FailureAdvice, Fiscaliser, type PendingReceipt } from "@/services/fiscal-device/fiscaliser";
import { toast } from "@/ui";
import { activeDriver, configuredDevice, movePasswordOut } from "./active";
import { fiscalFailureText, problemText } from "./problems";

const PENDING_KEY = "fiscal_pending_receipt";
const NOTICE_MS = 12_000;

function fiscalFailureNotice(message: string, advice: FailureAdvice) {
  toast.error(fiscalFailureText(message), {
    description: t(`tessaron.fiscal.failed_${advice}`),
    duration: NOTICE_MS,
  });
}

let following: Fiscaliser | undefined;

/**
 * Settles a receipt left unfinished on this terminal before the device's Z, which starts its count of receipts
 * afresh. Only the window that follows the payments knows of one.
 */
export function settleBeforeZ(): Promise<void> {
  return following?.settleNow() ?? Promise.resolve();
}

function followTenders(broke: (error: unknown) => void): () => void {
  const fiscaliser = new Fiscaliser({
    readOrder: (orderId) => unwrap(commands.getOrder(orderId)),
    recordReference: async (tenderId, fiscalReceiptRef) => {
      await submitAs({ staffId: "fiscal-device" }, "tender.fiscalize", { tenderId, fiscalReceiptRef });
    },
    loadPending: () => getItem<PendingReceipt>(PENDING_KEY),
    savePending: async (note) => {
      await unwrap(commands.storeSet({ key: PENDING_KEY, value: note }));
    },
    clearPending: async () => {
      await unwrap(commands.storeRemove(PENDING_KEY));
    },
    notify: fiscalFailureNotice,
    warn: (message, error) => logger.warn(message, error),
    caution: (codes) =>
      toast.warning(t("tessaron.fiscal.caution", { problems: codes.map(problemText).join(", ") }), {
        duration: NOTICE_MS,
      }),
    broke,
    now: () => Date.now(),
  });

  // Queued at once, so that a payment that follows a change of the settings waits for the driver they build.
  const rebuild = (reload: boolean) =>
    fiscaliser.use(async () => {
      if (reload) await loadSettings();
      const config = configuredDevice();
      if (config)
        await movePasswordOut(config).catch((error) => logger.warn("fiscal password not moved", error));
      return activeDriver();
    });

  void rebuild(false);
  following = fiscaliser;
  const stop = onAnyEvent((event) => {
    if (event?.type === "config.updated") {
      void rebuild(true);
      return;
    }
    void fiscaliser.take(event);
  });
  return () => {
    stop();
    if (following === fiscaliser) following = undefined;
  };
}

export function FiscalService() {
  const [broken, setBroken] = useState<unknown>();
  useEffect(() => inOneWindow("tessaron.fiscaliser", () => followTenders(setBroken)), []);
  // Thrown where the boundary sees it, which puts up the band that says the fiscal device has stopped.
  if (broken) throw broken;
  return null;
}
