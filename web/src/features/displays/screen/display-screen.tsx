import { PowerOff, Settings2 } from "lucide-react";
import { showFailure } from "@/domain/failures";
import { useSetting } from "@/domain/settings";
import { slots } from "@/domain/slots";
import { useQuietWhile } from "@/domain/update/quiet";
import { useT } from "@/i18n";
import { commands } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import type { DisplayKind } from "@/native/windows";
import { Slot } from "@/parts/slot";
import { EmptyState, LoadingState } from "@/ui";
import { OrderDisplay } from "../order/order-display";
import { PickupBoard } from "../pickup/pickup-board";
import { cameraWall, orderDisplay, pickupBoard, type ScreenLook } from "../settings";
import { choose, useDisplayChoice } from "./choice";
import { Chooser } from "./chooser";
import { LinkNotice } from "./link-notice";
import { useScreenLook } from "./look";

const LOOKS = { order: orderDisplay, pickup: pickupBoard, cameras: cameraWall };

/** A guest screen: a window of a terminal is of one kind, a display device shows what it was set to. */
export function DisplayScreen({ kind }: { kind?: DisplayKind }) {
  return kind ? <DisplayWindow kind={kind} /> : <DisplayDevice />;
}

function DisplayWindow({ kind }: { kind: DisplayKind }) {
  // A window mirrors the terminal that it runs on.
  const source = useNative(
    kind === "order" ? { key: ["displaySource"], read: commands.getDisplaySourceId } : null,
  );
  return <GuestScreen kind={kind} sourceId={source.data ?? undefined} />;
}

function DisplayDevice() {
  const choice = useDisplayChoice();
  if (choice.isPending) return <LoadingState variant="fullscreen" />;
  if (!choice.data) return <Chooser />;
  const sourceId = choice.data.kind === "order" ? choice.data.terminalId : undefined;
  return <GuestScreen kind={choice.data.kind} sourceId={sourceId} reconfigurable />;
}

interface GuestScreenProps {
  kind: DisplayKind;
  sourceId: string | undefined;
  reconfigurable?: boolean;
}

function GuestScreen({ kind, sourceId, reconfigurable }: GuestScreenProps) {
  const t = useT("tessaron.display");
  const settings: ScreenLook = useSetting<ScreenLook>(LOOKS[kind]);
  const wall = useSetting(cameraWall);
  useScreenLook(settings);
  // The order display and the pickup board say when they show nothing; a camera wall or a screen switched off
  // has no guest to cut through.
  const showsGuests = settings.enabled && (kind === "order" || kind === "pickup");
  useQuietWhile(showsGuests ? undefined : true);
  return (
    <div className="relative flex h-full flex-col bg-app-bg text-fg">
      <LinkNotice />
      <main className="flex min-h-0 flex-1 flex-col">
        {!settings.enabled && <SwitchedOff />}
        {settings.enabled && kind === "order" && <OrderDisplay sourceId={sourceId} />}
        {settings.enabled && kind === "pickup" && <PickupBoard />}
        {settings.enabled && kind === "cameras" && <Slot of={slots.cameraWall} options={wall} />}
      </main>
      {reconfigurable && (
        <button
          type="button"
          aria-label={t("reconfigure")}
          title={t("reconfigure")}
          className="absolute end-1 bottom-1 grid size-11 place-items-center rounded-lg text-fg-subtle opacity-30 hover:opacity-100 focus-visible:opacity-100"
          onClick={() => choose(undefined).catch(showFailure)}
        >
          <Settings2 />
        </button>
      )}
    </div>
  );
}

function SwitchedOff() {
  const t = useT("tessaron.display");
  return <EmptyState icon={PowerOff} title={t("not_enabled")} />;
}
