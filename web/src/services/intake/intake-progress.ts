// The kitchen's progress, told to the platform: in preparation, ready with what was packed, picked up, out for
// delivery and delivered, or not collected. An order that the platform completed is then paid and closed.

import { paidAtCounter } from "@/domain/external-order/board-order";
import { commandIds } from "@/domain/external-order/command-ids";
import { t } from "@/i18n";
import type { ExternalOrderView } from "@/native/bindings.gen";
import { type IntakeContext, IntakeError } from "./intake-context";
import { settle } from "./intake-settle";
import { packedList } from "./packed-list";

export async function notCollected(intake: IntakeContext, row: ExternalOrderView): Promise<void> {
  await intake.send(
    "external_order.not_collect",
    { externalOrderId: row.id },
    commandIds.notCollected(row.id),
  );
  if (row.paymentType !== "cash_on_delivery") await settle(intake, row.id, "completed");
}

export async function markReady(intake: IntakeContext, row: ExternalOrderView): Promise<void> {
  if (row.lastSyncedState === "ready") return;
  const running = intake.clientOf(row);
  if (!running) throw new IntakeError(t("tessaron.intake.not_connected_to_bridge"));
  if (row.lastSyncedState !== "in_preparation") {
    await intake.tellState(running.client, row.id, "in_preparation");
  }
  const picked = packedList(row, await intake.catalogBrands());
  await intake.tellState(running.client, row.id, "ready", picked);
}

export async function markPickedUp(intake: IntakeContext, row: ExternalOrderView): Promise<void> {
  if (
    paidAtCounter(row) &&
    row.localOrderId &&
    (await intake.native.order(row.localOrderId))?.status === "open"
  ) {
    throw new IntakeError(t("tessaron.intake.paid_at_counter_first"));
  }
  const { client } = intake.requireClient(row);
  await intake.tellState(client, row.id, "picked_up");
  await client.setStatus(row.id, "completed");
  await settle(intake, row.id, "completed");
}

export async function markOutForDelivery(intake: IntakeContext, row: ExternalOrderView): Promise<void> {
  const { client } = intake.requireClient(row);
  await intake.tellState(client, row.id, "picked_up");
}

export async function markDelivered(intake: IntakeContext, row: ExternalOrderView): Promise<void> {
  const { client } = intake.requireClient(row);
  await client.setStatus(row.id, "completed");
  await settle(intake, row.id, "completed");
}

/**
 * After the kitchen's bump of a local order: once `cooked` finds all of it done, the platform hears that its
 * order is ready. The order is read afresh: a bump may come before the screens have heard of its accept.
 */
export async function readyWhenCooked(
  intake: IntakeContext,
  localOrderId: string,
  cooked: () => Promise<boolean>,
): Promise<void> {
  const row = await intake.native.externalOrderOfLocal(localOrderId);
  if (row?.status !== "accepted" || !(await cooked())) return;
  await markReady(intake, row);
}

/** A pickup paid at the counter has left with its customer: the platform is told. */
export async function onLocalOrderClosed(intake: IntakeContext, localOrderId: string): Promise<void> {
  const row = await intake.native.externalOrderOfLocal(localOrderId);
  if (row?.status !== "accepted" || !paidAtCounter(row)) return;
  if (row.lastSyncedState === "picked_up" || row.lastSyncedState === "completed") return;
  const running = intake.clientOf(row);
  if (!running) return;
  await intake.tellState(running.client, row.id, "picked_up");
  await intake.tellState(running.client, row.id, "completed");
}
