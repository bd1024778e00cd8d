// The machine that the page runs on. A mobile host can join a venue but never be its master.

import { useEffect, useEffectEvent } from "react";
import { commands } from "./bindings.gen";

declare global {
  interface Window {
    TessaronAndroid?: {
      isPhone(): boolean;
      setKeepAwake(choice: string): void;
      setStatusBar(choice: string): void;
    };
  }
}

const PHONE_SCREEN_BELOW_PX = 600;

let platform: Promise<string> | undefined;

export function hostPlatform(): Promise<string> {
  platform ??= commands.hostPlatform().then(
    (name) => name || "unknown",
    () => "unknown",
  );
  return platform;
}

export async function isMobileHost(): Promise<boolean> {
  return ["android", "ios"].includes(await hostPlatform());
}

export function isPhoneScreen(): boolean {
  return Math.min(screen.width, screen.height) < PHONE_SCREEN_BELOW_PX;
}

export function configureMobileHost(display: { keepScreenAwake?: boolean; showStatusBar?: boolean }) {
  window.TessaronAndroid?.setKeepAwake(String(display.keepScreenAwake ?? "default"));
  window.TessaronAndroid?.setStatusBar(String(display.showStatusBar ?? "default"));
}

/** The mobile host's back action closes the top dialog or menu; with none open it calls `onBack`. */
export function useBackAction(onBack: () => void) {
  const goBack = useEffectEvent(() => {
    if (document.querySelector('[role="dialog"], [role="alertdialog"], [role="menu"]')) {
      document.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", bubbles: true }));
    } else {
      onBack();
    }
  });
  useEffect(() => {
    const listener = () => goBack();
    window.addEventListener("tessaron:back", listener);
    return () => window.removeEventListener("tessaron:back", listener);
  }, []);
}
