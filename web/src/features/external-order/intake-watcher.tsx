// Mounted once for the application, on every device: it sounds and announces new platform orders and reminds
// while any waits; on the master it runs the intake engine and the automatic stock, hands them the requests that
// staff record anywhere, and tells the platform an order is ready once the kitchen has bumped all of it.

import { useEffect, useEffectEvent, useRef } from "react";
import { useProfile } from "@/domain/device";
import { anyOverdue, readVenueMap } from "@/domain/external-order/intake-config";
import { platformLabel } from "@/domain/external-order/platform-label";
import { publishedListingTypes, useAcceptWindow } from "@/domain/external-order/use-intake-settings";
import { failureText } from "@/domain/failures";
import { useSetting, useStoredText } from "@/domain/settings";
import { t } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands, type ExternalOrderView } from "@/native/bindings.gen";
import { isEventOf, onAnyEvent } from "@/native/events";
import { logger } from "@/native/log";
import { venueSettings } from "@/native/settings.gen";
import type { NewOrderAnnouncement } from "@/services/intake/intake-context";
import { nativeIntake } from "@/services/intake/intake-native";
import { intakeEngine, listings, stockPush } from "@/services/intake/intake-service";
import { windowSignals } from "@/services/intake/intake-signals";
import { intakeStore } from "@/services/intake/intake-store";
import { orderListingType } from "@/services/intake/listings";
import { toast } from "@/ui";
import {
  kitchenDone,
  newlyPending,
  OVERDUE_REMINDER_MS,
  PENDING_REMINDER_MS,
  pendingIds,
  restartsEngine,
} from "./watcher-rules";

const signals = windowSignals(nativeIntake);

/** Families of events after which the automatic stock reads the shelves again. */
const STOCK_EVENTS = ["item.", "order.", "inventory.", "external_order.", "catalog.", "config."];

/** A platform brand's name, else the platform's. */
export function platformName(order: Pick<ExternalOrderView, "platform" | "platformBrand">): string {
  return order.platformBrand?.name || platformLabel(order.platform);
}

/** Sounds a new order and, away from the board, says it is waiting there. */
function announceNewOrder({ platform, displayCode, flavour, platformBrand }: NewOrderAnnouncement) {
  const store = flavour === "store";
  signals.chime(store ? "newStoreOrder" : "newOrder");
  if (window.location.pathname.startsWith("/delivery")) return;
  const values = {
    platform: platformName({ platform, platformBrand }),
    order: displayCode ? `#${displayCode}` : "",
  };
  toast.info(t(store ? "tessaron.delivery.new_store_order" : "tessaron.delivery.new_order", values).trim(), {
    description: t(store ? "tessaron.delivery.new_store_order_hint" : "tessaron.delivery.new_order_hint"),
    duration: 15_000,
  });
}

export function IntakeWatcher() {
  const profile = useProfile();
  const isMaster = profile?.role === "master";
  const published = useSetting(publishedListingTypes);
  const venueMap = readVenueMap(useStoredText(venueSettings.intakeVenueMap));
  const acceptWindow = useAcceptWindow();
  const rows = intakeStore.use((state) => state.rows);
  const known = useRef<Set<string>>(undefined);

  // Off the master the rows tell of new orders; the master hears of them from its engine.
  const greet = useEffectEvent((latest: ExternalOrderView[]) => {
    const arrived = newlyPending(known.current, latest);
    known.current = pendingIds(latest);
    if (isMaster) return;
    for (const row of arrived) {
      announceNewOrder({
        platform: row.platform,
        displayCode: row.displayCode,
        flavour: orderListingType(intakeStore.get(), venueMap, row, published),
        platformBrand: row.platformBrand,
      });
    }
  });
  useEffect(() => greet(rows), [rows]);

  const remind = useEffectEvent((overdueOnly: boolean) => {
    const pending = intakeStore.get().rows.filter((row) => row.status === "pending");
    if (pending.length === 0) return;
    if (overdueOnly) {
      if (anyOverdue(pending, acceptWindow, Date.now())) signals.chime("overdueReminder");
    } else signals.chime("pendingReminder");
  });
  useEffect(() => {
    const pending = setInterval(() => remind(false), PENDING_REMINDER_MS);
    const overdue = setInterval(() => remind(true), OVERDUE_REMINDER_MS);
    return () => {
      clearInterval(pending);
      clearInterval(overdue);
    };
  }, []);

  const onEvent = useEffectEvent((event: Parameters<Parameters<typeof onAnyEvent>[0]>[0]) => {
    if (!event || event.type.startsWith("external_order.")) void intakeStore.refresh();
    if (!isMaster || !event) return;
    if (STOCK_EVENTS.some((family) => event.type.startsWith(family))) stockPush.invalidate();
    if (isEventOf(event, "external_order.decision_requested")) {
      guard("decision", intakeEngine.processDecision(event.payload.externalOrderId));
    } else if (isEventOf(event, "external_order.ready_soon_requested")) {
      guard("almost ready", intakeEngine.processReadySoon(event.payload.externalOrderId));
    } else if (isEventOf(event, "external_order.cancel_requested")) {
      guard("cancel", intakeEngine.processCancel(event.payload.externalOrderId));
    } else if (isEventOf(event, "order.closed") && event.orderId) {
      guard("order closed", intakeEngine.onLocalOrderClosed(event.orderId));
    } else if (isEventOf(event, "config.updated") && restartsEngine(event.payload.keys)) {
      guard("restart", intakeEngine.restart());
    } else if (isEventOf(event, "ticket.bumped") && event.orderId) {
      void tellReadyWhenDone(event.orderId);
    }
  });
  useEffect(() => onAnyEvent(onEvent), []);

  useEffect(() => {
    void intakeStore.refresh();
    if (!isMaster) return;
    const online = () => stockPush.invalidate();
    window.addEventListener("online", online);
    stockPush.start();
    let stopped = false;
    void listings
      .hydrate()
      .catch((error) => logger.warn("order intake: the listing cache did not load", error))
      .then(() => {
        if (!stopped) guard("start", intakeEngine.start(profile, announceNewOrder));
      });
    return () => {
      stopped = true;
      window.removeEventListener("online", online);
      stockPush.stop();
      void intakeEngine.stop();
    };
  }, [isMaster, profile]);

  return null;
}

function guard(what: string, work: Promise<unknown>) {
  work.catch((error) => logger.warn(`order intake: ${what} failed`, error));
}

/** After a bump: when every ticket of a platform order's local order is done, the platform hears it is ready. */
async function tellReadyWhenDone(localOrderId: string) {
  const cooked = async () =>
    kitchenDone(await unwrap(commands.getKdsTickets({ station: null, includeServed: true })), localOrderId);
  try {
    await intakeEngine.readyWhenCooked(localOrderId, cooked);
  } catch (error) {
    toast.error(t("tessaron.delivery.mark_ready_failed"), { description: failureText(error) });
  }
}
