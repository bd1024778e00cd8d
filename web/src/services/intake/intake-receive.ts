// What the order streams and their snapshots bring to the intake engine: new orders received into the engine,
// the platform's updates handed to the jobs that follow them, couriers, the platforms' alerts and the menus'
// publication.

import { commandIds, courierCommandId } from "@/domain/external-order/command-ids";
import { stockSyncKey } from "@/domain/external-order/intake-config";
import { platformLabel } from "@/domain/external-order/platform-label";
import { t } from "@/i18n";
import type { SubmitOutcome } from "@/native/bindings.gen";
import { logger } from "@/native/log";
import type { BridgeOrder, OrderState, StreamMessage } from "../order-bridge/bridge-order";
import type { StreamState } from "../order-bridge/order-stream";
import { autoAcceptOrder } from "./intake-auto-accept";
import type { IntakeContext } from "./intake-context";
import { acceptedElsewhere, platformCancel } from "./intake-mirror";
import { settle } from "./intake-settle";
import { receivePayload } from "./receive-payload";

const ENDED: readonly OrderState[] = ["rejected", "cancelled", "failed", "completed"];
const CAUGHT_UP: readonly OrderState[] = ["accepted", "cancelled", "rejected", "picked_up", "completed"];

interface CatchUp {
  id: string;
  state: OrderState;
  reason?: string;
}

/** What one bridge venue's order stream is handed. */
export function streamHandlers(intake: IntakeContext, venue: string) {
  return {
    onSnapshot: (orders: BridgeOrder[]) => intake.guard("snapshot", onSnapshot(intake, venue, orders)),
    onEvent: (message: StreamMessage) => intake.guard(message.type, onMessage(intake, venue, message)),
    onStateChange: (state: StreamState) => onStreamState(intake, venue, state),
  };
}

function onStreamState(intake: IntakeContext, venue: string, state: StreamState): void {
  intake.store.setStream(venue, state);
  if (state === "live") intake.guard("listings", intake.refreshListings());
}

async function onSnapshot(intake: IntakeContext, venue: string, orders: BridgeOrder[]): Promise<void> {
  await Promise.all(
    orders.map(async (order) => {
      if (order.state === "pending") {
        await receive(intake, venue, order);
      } else if (order.state === "accepted" && !(await intake.native.externalOrder(order.id))) {
        // Accepted by the platform while the stream was down: it still has to reach the kitchen.
        intake.arrivedAccepted.add(order.id);
        await receive(intake, venue, order);
      } else if (CAUGHT_UP.includes(order.state)) {
        await catchUp(intake, [{ id: order.id, state: order.state, reason: order.stateReason }]);
      }
      if (!ENDED.includes(order.state) && order.courier) await assignCourier(intake, order);
    }),
  );
}

async function onMessage(intake: IntakeContext, venue: string, message: StreamMessage): Promise<void> {
  switch (message.type) {
    case "order.created":
      if (message.order.state === "accepted") intake.arrivedAccepted.add(message.order.id);
      return receive(intake, venue, message.order);
    case "order.updated":
      // The courier is looked up whatever became of the update.
      return onUpdate(intake, message.orderId, message.state, message.reason).finally(() =>
        courierOfUpdated(intake, venue, message.orderId),
      );
    case "venue.alert":
      return onAlert(intake, venue, message);
    case "sync.status":
      return onSync(intake, venue, message);
    // A deduction among them: it is read with the others when its listing's page opens.
    default:
      return;
  }
}

async function onUpdate(
  intake: IntakeContext,
  id: string,
  state: OrderState,
  reason: string | undefined,
): Promise<void> {
  if (state === "cancelled" || state === "rejected") {
    if (state === "rejected" && intake.acked.has(id)) return;
    if (state === "cancelled" && intake.venueCancelled.has(id)) return;
    return platformCancel(intake, id, state, reason);
  }
  if (state === "accepted") return acceptedElsewhere(intake, id);
  if (state === "picked_up" || state === "completed") return settle(intake, id, state);
}

async function courierOfUpdated(intake: IntakeContext, venue: string, id: string): Promise<void> {
  try {
    const listed = await intake.clients.get(venue)?.client.listOrders();
    const order = listed?.orders.find((candidate) => candidate.id === id);
    if (order?.courier) await assignCourier(intake, order);
  } catch {
    // The next update or snapshot tells the courier again.
  }
}

function onAlert(
  intake: IntakeContext,
  venue: string,
  alert: Extract<StreamMessage, { type: "venue.alert" }>,
): void {
  const { platform, kind, status, detectedAt } = alert;
  intake.store.setVenueAlert(venue, { platform, kind, status, detectedAt });
  const values = { platform: platformLabel(platform) };
  const storeOpenness = kind === "venue_offline" || kind === "venue_online";
  if (storeOpenness && status === "recovered") {
    intake.signals.notice({ tone: "info", title: t("tessaron.intake.alert_resumed", values), seconds: 15 });
    return;
  }
  const description =
    storeOpenness && status === "triggered"
      ? t("tessaron.intake.alert_closed", values)
      : kind === "integration_removed"
        ? t("tessaron.intake.alert_link_ended", values)
        : kind === "menu_refresh_requested"
          ? t("tessaron.intake.alert_menu_wanted", values)
          : `${values.platform}: ${kind} (${status})`;
  intake.signals.notice({
    tone: "warning",
    title: t("tessaron.intake.alert_title"),
    description,
    seconds: 15,
  });
}

function onSync(
  intake: IntakeContext,
  venue: string,
  sync: Extract<StreamMessage, { type: "sync.status" }>,
): void {
  const key = `${venue}/${sync.platform}`;
  const before = intake.store.get().syncStatus[key]?.phase;
  const { platform, phase, counts, lastError, step, serverTime } = sync;
  intake.store.setSyncStatus(venue, {
    platform,
    phase,
    at: serverTime,
    ...(counts && { counts }),
    ...(lastError !== undefined && { lastError }),
    ...(step && { step }),
  });
  if (before !== "polling" || (phase !== "idle" && phase !== "error")) return;
  const listing = intake.listingsOf(venue).find((candidate) => candidate.platform === platform);
  const name = (typeof listing?.venueName === "string" && listing.venueName.trim()) || venue;
  const where = `${name} · ${platformLabel(platform)}`;
  if (phase === "error") {
    intake.signals.notice({
      key,
      tone: "error",
      title: t("tessaron.intake.publication_failed"),
      description: lastError ?? where,
      seconds: 30,
    });
    return;
  }
  const boltStore = platform === "bolt" && listing?.venueType === "store";
  intake.signals.notice({
    key,
    tone: "info",
    title: t("tessaron.intake.publication_confirmed"),
    description: boltStore ? `${where} ${t("tessaron.intake.bolt_photo_note")}` : where,
    seconds: 15,
  });
  if (platform === "bolt") intake.stockPush?.invalidate(stockSyncKey(venue));
}

async function receive(intake: IntakeContext, venue: string, order: BridgeOrder): Promise<void> {
  const row = intake.clients.get(venue)?.row;
  if (!row) return;
  const payload = receivePayload(order, venue, await intake.brandContextOf(row));
  let outcome: SubmitOutcome;
  try {
    outcome = await intake.send("external_order.receive", payload, commandIds.receive(order.id));
  } catch (error) {
    // Dropped: a later snapshot offers the order again while the bridge still has it pending.
    logger.warn("platform order refused", error);
    intake.arrivedAccepted.delete(order.id);
    const theirs = (payload.currency ?? "").trim().toUpperCase();
    if (theirs !== "" && intake.currency !== "" && theirs !== intake.currency) {
      intake.signals.notice({
        tone: "error",
        title: t("tessaron.intake.foreign_currency", {
          order: order.displayCode || order.id,
          theirs,
          ours: intake.currency,
        }),
        description: t("tessaron.intake.foreign_currency_hint"),
        seconds: 30,
      });
    }
    return;
  }
  const fresh = !outcome.duplicate && outcome.events.length > 0;
  if (fresh) {
    intake.onNewOrder?.({
      platform: order.platform,
      displayCode: order.displayCode ?? null,
      flavour: intake.listingType(venue, order.platform),
      platformBrand: order.platformBrand ?? null,
    });
  }
  if (intake.arrivedAccepted.delete(order.id)) return acceptedElsewhere(intake, order.id);
  // A duplicate is an order received before a reload: unless somebody asked already, it still needs its
  // accept, or the platform cancels it.
  await autoAcceptOrder(intake, venue, order, payload.scheduledFor ?? undefined);
}

async function catchUp(intake: IntakeContext, entries: CatchUp[]): Promise<void> {
  for (const { id, state, reason } of entries) {
    const row = await intake.native.externalOrder(id);
    if (!row || (row.status !== "pending" && row.status !== "accepted") || row.lastSyncedState === state)
      continue;
    if (state === "cancelled" || state === "rejected") {
      if (!(state === "rejected" && intake.acked.has(id))) await platformCancel(intake, id, state, reason);
    } else if (state === "accepted") {
      if (row.status === "pending") await acceptedElsewhere(intake, id);
    } else if ((state === "picked_up" || state === "completed") && row.lastSyncedState !== "completed") {
      await settle(intake, id, state);
    }
  }
}

async function assignCourier(intake: IntakeContext, order: BridgeOrder): Promise<void> {
  const { name, phone, etaAt } = order.courier ?? {};
  if (name === undefined && phone === undefined && etaAt === undefined) return;
  await intake
    .send(
      "external_order.courier_assign",
      {
        externalOrderId: order.id,
        ...(name !== undefined && { courierName: name }),
        ...(phone !== undefined && { courierPhone: phone }),
        ...(etaAt !== undefined && { courierEtaAt: etaAt }),
      },
      await courierCommandId(order.id, { name, phone, etaAt }),
    )
    .catch((error) => logger.warn("courier not recorded", error));
}
