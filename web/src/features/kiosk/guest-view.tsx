// The guest screens drawn in a look and ordering nothing: the preview window over the venue's own catalog, and
// the floor check over its sample venue.

import { useEffect, useMemo, useState } from "react";
import { FLOOR_BRANDS, FLOOR_CONFIG, FLOOR_LANGUAGES, type KioskGuestScreenProps } from "@/domain/kiosk-skin";
import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { useGuestLanguage } from "./guest/guest-language";
import { type GuestPorts, GuestScreen, useMoment } from "./guest/guest-screen";
import { GuestProvider } from "./guest/guest-store";
import { type KioskData, kioskData, useKioskData } from "./guest/kiosk-data";

const ORDERS_NOTHING: GuestPorts = {
  confirm: async () => ({ kind: "placed", orderId: "preview", orderNumber: null, lines: 0 }),
  printSlip: async () => false,
  readOrder: async () => null,
  priceList: () => undefined,
};

export function KioskGuestView(props: KioskGuestScreenProps) {
  return (
    <GuestProvider>
      {props.venue === "floor" ? <FloorVenue {...props} /> : <OwnVenue {...props} />}
    </GuestProvider>
  );
}

function FloorVenue(props: KioskGuestScreenProps) {
  const data = useMemo(() => kioskData(FLOOR_CONFIG, FLOOR_BRANDS, FLOOR_LANGUAGES, [], false), []);
  return <View {...props} data={data} moment={undefined} />;
}

function OwnVenue(props: KioskGuestScreenProps) {
  const data = useKioskData();
  useGuestLanguage(props.language);
  const businessDate = useNative({
    key: ["businessDate"],
    read: () => unwrap(commands.getBusinessDate()),
    reloadOn: ["config."],
  }).data;
  const [now] = useState(Date.now);
  return <View {...props} data={data} moment={useMoment(businessDate, now)} />;
}

function View({
  look,
  percent,
  placedScreen,
  onReady,
  data,
  moment,
}: KioskGuestScreenProps & { data: KioskData | undefined; moment: ReturnType<typeof useMoment> }) {
  const ready = data !== undefined;
  useEffect(() => {
    if (ready) onReady?.();
  }, [ready, onReady]);
  return (
    <GuestScreen
      data={data}
      linked
      paused={false}
      look={look}
      percent={percent}
      moment={moment}
      ports={ORDERS_NOTHING}
      placedScreen={placedScreen}
    />
  );
}
