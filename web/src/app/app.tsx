// Chooses what this window shows, from its kind and from the device's role.

import { useEffect } from "react";
import { useProfile } from "@/domain/device";
import { useFirstRun } from "@/domain/first-run";
import { useFilled } from "@/domain/offers";
import { slots } from "@/domain/slots";
import { useT } from "@/i18n";
import { toggleKeyboard, useNeedsVirtualKeyboard } from "@/native/keyboard";
import { type DisplayKind, type SecondaryWindowKind, windowKind } from "@/native/windows";
import { Slot } from "@/parts/slot";
import { usePullProgress } from "@/services/backoffice/pull";
import { configureUi, LoadingState } from "@/ui";
import { BackgroundServices } from "./background";
import { useBoot } from "./boot";
import { CrashScreen } from "./crash/crash-screen";
import { Till } from "./till";

export function App() {
  useOnScreenKeyboard();
  const { step, error } = useBoot();
  const role = useProfile()?.role;
  const wizardOpen = useFirstRun((firstRun) => firstRun.open);
  const hasWizard = useFilled(slots.firstRunWizard);

  if (error) return <CrashScreen kind="app" detail={error} />;
  if (step === "damaged") return <Slot of={slots.damagedDatabase} />;
  if (step !== "ready") return <BootScreen syncing={step === "syncing"} />;
  if (!role) return <Slot of={slots.setup} />;
  if (windowKind !== "main") return <SecondaryWindow kind={windowKind} />;
  if (role === "display") return <DisplayDevice />;
  if (role === "kiosk") return <KioskDevice />;
  if (role === "master" && wizardOpen && hasWizard) return <Slot of={slots.firstRunWizard} />;
  return role === "kds" ? <KitchenDevice /> : <Till />;
}

function useOnScreenKeyboard() {
  const needed = useNeedsVirtualKeyboard();
  useEffect(() => configureUi({ toggleKeyboard: needed ? toggleKeyboard : undefined }), [needed]);
}

function BootScreen({ syncing }: { syncing: boolean }) {
  const t = useT("tessaron.boot");
  const { stage, done, total } = usePullProgress();
  const withoutStage = syncing ? "syncing_venue" : "loading_venue";
  const key = stage ? `stage_${stage}${total ? "_counted" : ""}` : withoutStage;
  return <LoadingState brand label={t(key, { done, total })} />;
}

function SecondaryWindow({ kind }: { kind: SecondaryWindowKind }) {
  if (kind === "kds") return <Slot of={slots.kitchenScreen} />;
  if (kind === "kiosk-preview") return <Slot of={slots.kioskPreview} />;
  return <Slot of={slots.display} kind={kind.replace("display-", "") as DisplayKind} />;
}

/** A guest screen and nothing else; only a link that no waiting mends is told over it. It updates between guests. */
function KioskDevice() {
  return (
    <div className="flex h-full flex-col">
      <BackgroundServices runs="device" only={["lan", "update"]} />
      <div className="min-h-0 flex-1">
        <Slot of={slots.kiosk} />
      </div>
    </div>
  );
}

/**
 * What the display shows, and an update that waits until it shows nothing. Its own notice tells a link that comes
 * back by itself; one that no waiting mends, such as a master's newer version, covers it.
 */
function DisplayDevice() {
  return (
    <div className="flex h-full flex-col">
      <BackgroundServices runs="device" only={["lan", "update"]} />
      <div className="min-h-0 flex-1">
        <Slot of={slots.display} />
      </div>
    </div>
  );
}

function KitchenDevice() {
  return (
    <div className="flex h-full flex-col">
      <BackgroundServices runs="device" only={["printing", "lan", "update"]} />
      <div className="min-h-0 flex-1">
        <Slot of={slots.kitchenScreen} />
      </div>
    </div>
  );
}
