// The prep time that Accept promises for a listing right now: the listing's own, else the venue's, with the
// delay of a kitchen-busy period in force. Read again every 30 s, as busy periods start and end.

import { useEffect, useState } from "react";
import { autoAcceptOf, readAutoAccept } from "@/domain/external-order/intake-config";
import { useStoredText } from "@/domain/settings";
import type { ExternalOrderView } from "@/native/bindings.gen";
import { venueSettings } from "@/native/settings.gen";
import { getItem } from "@/native/store";
import { BUSY_ENTRY, busyFor, readBusy, withBusy } from "@/services/intake/busy";

const REREAD_MS = 30_000;

export function listingPrepMinutes(
  autoAcceptText: string | undefined,
  busyStored: unknown,
  order: Pick<ExternalOrderView, "bridgeVenueId" | "platform">,
  nowMs: number,
): number {
  const venueId = order.bridgeVenueId ?? "";
  const { prepTimeMinutes } = autoAcceptOf(readAutoAccept(autoAcceptText), venueId, order.platform);
  return (
    withBusy(prepTimeMinutes, busyFor(readBusy(busyStored), venueId, order.platform, nowMs)) ??
    prepTimeMinutes
  );
}

export function useListingPrep(order: Pick<ExternalOrderView, "bridgeVenueId" | "platform">): number {
  const autoAcceptText = useStoredText(venueSettings.intakeAutoAccept);
  const [busy, setBusy] = useState<{ stored: unknown; atMs: number }>({
    stored: undefined,
    atMs: Date.now(),
  });
  useEffect(() => {
    let live = true;
    const read = () =>
      void getItem(BUSY_ENTRY).then((stored) => {
        if (live) setBusy({ stored, atMs: Date.now() });
      });
    read();
    const timer = setInterval(read, REREAD_MS);
    return () => {
      live = false;
      clearInterval(timer);
    };
  }, []);
  return listingPrepMinutes(autoAcceptText, busy.stored, order, busy.atMs);
}
