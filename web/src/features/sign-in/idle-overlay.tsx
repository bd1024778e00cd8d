import { useEffect, useEffectEvent, useState } from "react";
import { failureText } from "@/domain/failures";
import { lock, logout, unlock, useSession, verifyPin } from "@/domain/session";
import { useSetting } from "@/domain/settings";
import { useT } from "@/i18n";
import type { StaffView } from "@/native/bindings.gen";
import { Cover } from "./backdrop";
import { LockScreen } from "./lock-screen";
import { effectiveIdleMode, security } from "./security-settings";
import { TopLayer } from "./top-layer";
import { useWindowKey } from "./use-window-key";

const SIGNS_OF_LIFE = ["pointerdown", "keydown", "wheel", "touchstart"];
/** A longer timer would fire at once. */
const LONGEST_TIMER_MS = 2 ** 31 - 1;

function useIdleTimer(minutes: number | undefined, onIdle: () => void) {
  const fire = useEffectEvent(onIdle);
  useEffect(() => {
    if (minutes === undefined) return;
    let timer: number | undefined;
    const restart = () => {
      clearTimeout(timer);
      timer = window.setTimeout(() => fire(), Math.min(minutes * 60_000, LONGEST_TIMER_MS));
    };
    const listening = new AbortController();
    for (const type of SIGNS_OF_LIFE) {
      window.addEventListener(type, restart, { capture: true, passive: true, signal: listening.signal });
    }
    restart();
    return () => {
      listening.abort();
      clearTimeout(timer);
    };
  }, [minutes]);
}

/** It goes when the touch has ended, so no part of that touch lands on the screen below. */
function Screensaver({ onWake }: { onWake: () => void }) {
  const t = useT("tessaron.lock");
  useWindowKey((event) => {
    event.preventDefault();
    event.stopPropagation();
    onWake();
  });
  return (
    <TopLayer label={t("screensaver")}>
      <Cover prompt={t("screensaver_wake")} onPress={onWake} />
    </TopLayer>
  );
}

function Lock({ staff }: { staff: StaffView }) {
  const t = useT();

  async function verify(pin: string) {
    try {
      const verdict = await verifyPin(staff.id, pin);
      if (verdict === "wrong_pin") return t("tessaron.login.wrong_pin");
      unlock();
    } catch (error) {
      return failureText(error, t("common.error"));
    }
  }

  return (
    <TopLayer label={t("tessaron.lock.title")}>
      <LockScreen person={staff} onUnlock={verify} onSomeoneElse={logout} />
    </TopLayer>
  );
}

/** What covers a till that was left alone with someone signed in. */
export function IdleOverlay() {
  const { staff, locked } = useSession();
  const minutes = useSetting(security.idleMinutes);
  const mode = effectiveIdleMode(useSetting(security.idleMode), minutes);
  const [asleep, setAsleep] = useState(false);

  const armed = staff !== undefined && mode !== "none" && !locked && !asleep;
  useIdleTimer(armed ? minutes : undefined, mode === "lock" ? lock : () => setAsleep(true));

  if (staff && locked) return <Lock staff={staff} />;
  return asleep ? <Screensaver onWake={() => setAsleep(false)} /> : null;
}
