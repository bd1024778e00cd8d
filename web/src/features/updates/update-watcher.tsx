// Looks for updates when the page starts, once a day, and whenever the master asks, on every device that can
// update itself.

import { useEffect } from "react";
import { useProfile } from "@/domain/device";
import { isUpdatePossible } from "@/domain/update/possible";
import { untilQuiet } from "@/domain/update/quiet";
import { commands, type UpdateRequest } from "@/native/bindings.gen";
import { isMobileHost } from "@/native/host";
import { logger } from "@/native/log";
import { listen } from "@/native/transport";
import { CHECK_EVERY_MS, isRequestMet, onTrigger, type Surroundings, type Trigger } from "./automatic";
import { offerUpdate } from "./offer";

const UPDATE_REQUESTED_EVENT = "tessaron://update-requested";

/** Kiosks and customer displays face guests: nothing is offered there, and an install waits for a quiet screen. */
const GUEST_FACING: readonly (string | undefined)[] = ["kiosk", "display"];

export function UpdateWatcher() {
  const isGuestFacing = GUEST_FACING.includes(useProfile()?.role);
  useEffect(() => {
    let isMounted = true;
    let timer: ReturnType<typeof setInterval> | undefined;
    let stopListening: (() => void) | undefined;
    const surroundings: Surroundings = isGuestFacing
      ? { offer: () => undefined, untilQuiet: () => untilQuiet() }
      : { offer: (version) => isMounted && offerUpdate(version) };
    const run = (trigger: Trigger) =>
      onTrigger(trigger, surroundings).catch((error: unknown) =>
        logger.warn(`update on ${trigger} stopped`, error),
      );

    void Promise.all([isMobileHost(), isUpdatePossible()]).then(([isMobile, isPossible]) => {
      // A build that cannot update itself never checks, offers or installs.
      if (!isMounted || isMobile || !isPossible) return;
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
  }, [isGuestFacing]);
  return null;
}
