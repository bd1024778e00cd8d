// The whole window of a kiosk: the guest screen, locked, with the staff's way into the device's own menu.

import { useEffect, useMemo, useRef, useState } from "react";
import { useDeviceStore, useProfile } from "@/domain/device";
import { ensureKioskMedia, scaleOf } from "@/domain/kiosk-skin";
import { usePreferences } from "@/domain/preferences";
import { priceLists } from "@/domain/pricing/price-lists";
import { services } from "@/domain/services";
import { getSetting } from "@/domain/settings";
import { submitAs } from "@/domain/submit";
import { tellQuietness } from "@/domain/update/quiet";
import { directionOf } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { logger } from "@/native/log";
import { useNative } from "@/native/query";
import { isDesktop } from "@/native/transport";
import { useWornKioskLook } from "@/parts/kiosk-skin/look";
import { type ConfirmPorts, confirmOrder } from "./guest/confirm";
import { useGuestLanguage } from "./guest/guest-language";
import { type GuestPorts, GuestScreen, useMoment } from "./guest/guest-screen";
import { GuestProvider, useGuestNow } from "./guest/guest-store";
import { useInputGuard } from "./guest/input-guard";
import { useKioskData } from "./guest/kiosk-data";
import { door } from "./maintenance/door";
import { MaintenanceOverlay } from "./maintenance/overlay";
import { flushPendingMaintenance, sendRecordAs } from "./maintenance/records";

const REFRESH_MS = 30_000;
const CORNER_PX = 96;
const CORNER_TAPS = 5;
const CORNER_WINDOW_MS = 3000;

export function KioskDevice() {
  return (
    <GuestProvider>
      <KioskWindow />
    </GuestProvider>
  );
}

/** The kiosk sends as the kiosk actor; the master puts its own device id in place of this one. */
function kioskDeviceId(): string {
  return useDeviceStore.getState().profile?.deviceId ?? "kiosk";
}

const kioskPorts: ConfirmPorts = {
  submit: (type, payload) =>
    submitAs({ staffId: "kiosk", deviceId: kioskDeviceId(), commandId: crypto.randomUUID() }, type, payload),
  discardOffline: (localOrderId) => unwrap(commands.discardOfflineOrder(localOrderId)).then(() => undefined),
};

const guestPorts: GuestPorts = {
  confirm: (input) => confirmOrder(input, kioskPorts),
  printSlip: (orderNumber) => services.printKioskSlip.get()?.(orderNumber) ?? Promise.resolve(false),
  readOrder: (orderId) => unwrap(commands.getOrder(orderId)),
  priceList: (id) => (id ? getSetting(priceLists).lists.find((list) => list.id === id) : undefined),
};

function KioskWindow() {
  const profile = useProfile();
  const link = useDeviceStore((device) => device.link);
  const linked = link === undefined ? undefined : link === "live" || link === "unconfigured";
  const data = useKioskData();
  const paused = useNative({
    key: ["kioskPause"],
    read: async () => (await unwrap(commands.getKioskPause()))?.paused ?? false,
    reloadOn: ["kiosk.paused", "kiosk.resumed"],
  }).data;
  const businessDate = useNative({
    key: ["businessDate"],
    read: () => unwrap(commands.getBusinessDate()),
    reloadOn: ["config."],
    refreshMs: REFRESH_MS,
  }).data;
  const [now, setNow] = useState(Date.now);
  useEffect(() => {
    const refresh = () => {
      setNow(Date.now());
      ensureKioskMedia().catch((error) => logger.warn("kiosk: the films could not be fetched", error));
    };
    refresh();
    const timer = setInterval(refresh, REFRESH_MS);
    return () => clearInterval(timer);
  }, []);
  const moment = useMoment(businessDate, now);
  const guestNow = useGuestNow();
  // A new skin is put on only between guests, never under someone's finger.
  const { look } = useWornKioskLook({ mayChange: () => ["idle", "counter"].includes(guestNow().state.kind) });
  const deviceId = kioskDeviceId();
  const send = useMemo(() => sendRecordAs(deviceId), [deviceId]);

  useInputGuard();
  useEffect(() => {
    if (isDesktop) door.engage().catch((error) => logger.warn("kiosk: the lock was refused", error));
  }, []);
  useEffect(() => {
    if (link === "live") void flushPendingMaintenance(send);
  }, [link, send]);

  const [doorOpen, setDoorOpen] = useState(false);
  // An update restarts the kiosk only on its idle screen with no basket, and never while staff are at the door.
  useEffect(() => {
    if (doorOpen) return;
    return tellQuietness(() => {
      const { state, basket } = guestNow();
      return state.kind === "idle" && basket.length === 0;
    });
  }, [doorOpen, guestNow]);
  const [firstLanguage, ...otherLanguages] = data?.languages ?? [];
  useGuestLanguage(
    usePreferences((preferences) => preferences.language),
    doorOpen,
    otherLanguages.length === 0 ? firstLanguage : undefined,
  );
  const corner = useHiddenCorner(!doorOpen, () => setDoorOpen(true));

  return (
    <>
      <GuestScreen
        data={data}
        linked={linked}
        paused={paused ?? false}
        look={look}
        percent={data?.config ? scaleOf(data.config.displayScale, deviceId) : 100}
        moment={moment}
        ports={guestPorts}
        onPointerDownCapture={corner}
      />
      {doorOpen && (
        <MaintenanceOverlay
          profile={profile}
          live={link === "live"}
          send={send}
          onClosed={() => setDoorOpen(false)}
        />
      )}
    </>
  );
}

/** Five taps within three seconds in the top corner (the top right when the page runs right to left). */
function useHiddenCorner(watching: boolean, onOpen: () => void) {
  const taps = useRef<number[]>([]);
  return (event: React.PointerEvent) => {
    if (!watching) return;
    const rightToLeft = directionOf(document.documentElement.lang || "en") === "rtl";
    const x = rightToLeft ? window.innerWidth - event.clientX : event.clientX;
    if (x > CORNER_PX || event.clientY > CORNER_PX) {
      taps.current = [];
      return;
    }
    const at = event.timeStamp;
    taps.current = [...taps.current, at].filter((tap) => at - tap <= CORNER_WINDOW_MS);
    if (taps.current.length >= CORNER_TAPS) {
      taps.current = [];
      onOpen();
    }
  };
}
