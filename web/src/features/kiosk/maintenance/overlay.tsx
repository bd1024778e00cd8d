// The kiosk's own menu for staff at the stand, behind a code pad and the device's maintenance door.

import { LogOut } from "lucide-react";
import { useEffect, useEffectEvent, useRef, useState } from "react";
import { useT } from "@/i18n";
import type { DeviceProfile, KioskMaintenanceAction } from "@/native/bindings.gen";
import { logger } from "@/native/log";
import { Button } from "@/ui";
import { CodePad } from "./code-pad";
import { door } from "./door";
import { MaintenanceMenu } from "./maintenance-menu";
import { Panel } from "./panel";
import type { SendRecord } from "./records";
import { recordMaintenance } from "./records";

export type Stage = "pad" | "menu" | "left";

const LIMITS_MS: Record<Stage, number> = { pad: 10_000, menu: 60_000, left: 600_000 };

interface OverlayProps {
  profile: DeviceProfile | undefined;
  live: boolean;
  send: SendRecord;
  onClosed(): void;
}

/** Drawn over the guest screen from the moment the hidden corner is tapped until it closes again. */
export function MaintenanceOverlay({ profile, live, send, onClosed }: OverlayProps) {
  const [stage, setStage] = useState<Stage>("pad");
  const [busy, setBusy] = useState(false);
  const record = (action: KioskMaintenanceAction) => recordMaintenance(action, send);

  // The overlay closes once, however many taps or timer ticks ask while the re-lock is under way.
  const closing = useRef(false);
  const close = useEffectEvent(async (from: Stage) => {
    if (closing.current) return;
    closing.current = true;
    await door.engage().catch((error) => logger.warn("kiosk: could not re-lock", error));
    if (from !== "pad") void record("back_to_ordering");
    onClosed();
  });

  // Left alone, each stage closes by itself; a running act holds the timer.
  const touchedAt = useRef(Date.now());
  useEffect(() => {
    if (busy) return;
    touchedAt.current = Date.now();
    const touched = () => {
      touchedAt.current = Date.now();
    };
    window.addEventListener("pointerdown", touched, { capture: true });
    const timer = setInterval(() => {
      if (Date.now() - touchedAt.current >= LIMITS_MS[stage]) void close(stage);
    }, 250);
    return () => {
      clearInterval(timer);
      window.removeEventListener("pointerdown", touched, { capture: true });
    };
  }, [stage, busy]);

  return (
    <div className="fixed inset-0 z-50 flex overflow-y-auto bg-app-bg/95 p-6 text-fg backdrop-blur-sm narrow:p-3">
      <div className="m-auto w-full max-w-3xl">
        {stage === "pad" && (
          <CodePad
            busy={busy}
            setBusy={setBusy}
            onOpened={() => {
              void record("unlocked");
              setStage("menu");
            }}
            onLockedOut={() => void record("locked_out")}
            onCancel={() => void close("pad")}
          />
        )}
        {stage === "menu" && (
          <MaintenanceMenu
            profile={profile}
            live={live}
            busy={busy}
            setBusy={setBusy}
            record={record}
            onBack={() => void close("menu")}
            onLeft={() => setStage("left")}
          />
        )}
        {stage === "left" && <LeftStage onBack={() => void close("left")} />}
      </div>
    </div>
  );
}

function LeftStage({ onBack }: { onBack(): void }) {
  const t = useT("tessaron.kiosk_door");
  return (
    <Panel className="mx-auto flex max-w-lg flex-col items-center gap-5 text-center">
      <LogOut className="size-9 text-primary" />
      <h1 className="font-bold text-title">{t("in_maintenance")}</h1>
      <p className="text-balance text-fg-muted">{t("left_body")}</p>
      <Button size="xl" onClick={onBack}>
        {t("back_to_ordering")}
      </Button>
    </Panel>
  );
}
