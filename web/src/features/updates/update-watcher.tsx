// Looks for updates when the page starts, once a day, and whenever the master asks.

import { useEffect } from "react";
import { commands, type UpdateRequest } from "@/native/bindings.gen";
import { isMobileHost } from "@/native/host";
import { logger } from "@/native/log";
import { listen } from "@/native/transport";
import { CHECK_EVERY_MS, isRequestMet, onTrigger, type Trigger } from "./automatic";
import { offerUpdate } from "./offer";

const UPDATE_REQUESTED_EVENT = "tessaron://update-requested";

export function UpdateWatcher() {
  useEffect(() => {
    let isMounted = true;
    let timer: ReturnType<typeof setInterval> | undefined;
    let stopListening: (() => void) | undefined;
    const run = (trigger: Trigger) =>
      onTrigger(trigger, { offer: (version) => isMounted && offerUpdate(version) }).catch((error: unknown) =>
        logger.warn(`update on ${trigger} stopped`, error),
      );

    void isMobileHost().then((isMobile) => {
      if (!isMounted || isMobile) return;
      void run("boot");
      timer = setInterval(() => void run("timer"), CHECK_EVERY_MS);
      stopListening = listen<UpdateRequest>(UPDATE_REQUESTED_EVENT, async ({ version }) => {
        if (!isRequestMet(await commands.appVersion(), version)) void run("master");
      });
    });
    return () => {
      isMounted = false;
      clearInterval(timer);
      stopListening?.();
    };
  }, []);
  return null;
}
