// The requests that staff record on any device, carried by the master to the bridge: an accept or a reject, a
// "ready soon" and a cancel after the accept. Each outcome is recorded, a failure in the words that staff read.

import { commandIds } from "@/domain/external-order/command-ids";
import { platformLabel } from "@/domain/external-order/platform-label";
import { platformCapabilities } from "@/domain/external-order/platforms";
import { t } from "@/i18n";
import type { ExternalOrderView } from "@/native/bindings.gen";
import { logger } from "@/native/log";
import { bridgeFailureText, DeliveryApiError, isOutOfScope } from "../order-bridge/bridge-errors";
import type { OrderState } from "../order-bridge/bridge-order";
import { cut, type IntakeContext, isConflict, oneAtATime } from "./intake-context";

/** States in which the platform has the order accepted. */
const ACCEPTED_ON_PLATFORM: readonly OrderState[] = [
  "accepted",
  "in_preparation",
  "ready",
  "picked_up",
  "completed",
];

/** Records an accept in the master's own name, for the intake to carry as it carries staff's. */
export function requestDecision(intake: IntakeContext, id: string, prepTimeMinutes: number | undefined) {
  return intake.send(
    "external_order.request_decision",
    {
      externalOrderId: id,
      action: "accept",
      decisionPoint: "front",
      ...(prepTimeMinutes !== undefined && { prepTimeMinutes }),
    },
    commandIds.requestDecision(),
  );
}

/**
 * Carries an order's open decision request to the bridge and records the outcome. Answers the failure that
 * was recorded, if any.
 */
export async function processDecision(intake: IntakeContext, id: string): Promise<string | undefined> {
  return oneAtATime(intake.deciding, id, async () => {
    const row = await intake.native.externalOrder(id);
    const request = row?.decisionRequest;
    if (row?.status !== "pending" || !request || request.error) return undefined;
    const fail = async (error: string) => {
      await intake.send(
        "external_order.decision_failed",
        { externalOrderId: id, requestId: request.requestId, error },
        commandIds.decisionFailed(request.requestId),
      );
      return error;
    };
    if (!intake.clientOf(row))
      return intake.isUnmapped(row) ? fail(t("tessaron.intake.not_mapped")) : undefined;
    try {
      if (request.action === "accept") await accept(intake, row, request.prepTimeMinutes ?? undefined);
      else await reject(intake, row, request.reason ?? "");
      return undefined;
    } catch (error) {
      return fail(
        isOutOfScope(error)
          ? t("tessaron.intake.out_of_scope")
          : cut(bridgeFailureText(error)) || t("tessaron.intake.decision_unconfirmed"),
      );
    }
  });
}

/** Accepts on the bridge and records it; the kitchen gets its tickets. */
export async function accept(
  intake: IntakeContext,
  row: ExternalOrderView,
  prepTimeMinutes?: number,
): Promise<void> {
  const { client } = intake.requireClient(row);
  let conflicted = false;
  try {
    await client.acceptOrder(row.id, prepTimeMinutes);
  } catch (error) {
    // Accepted already, by the platform or an earlier attempt: what matters is that it is accepted.
    if (
      !isConflict(error) ||
      !ACCEPTED_ON_PLATFORM.includes((await intake.bridgeState(client, row.id)) as OrderState)
    )
      throw error;
    conflicted = true;
  }
  intake.acked.add(row.id);
  try {
    await intake.send(
      "external_order.accept",
      { externalOrderId: row.id, ...(prepTimeMinutes !== undefined && { prepTimeMinutes }) },
      commandIds.accept(row.id),
    );
  } catch (error) {
    if (!(conflicted && (await intake.native.externalOrder(row.id))?.status === "accepted")) throw error;
  }
  try {
    await intake.tellState(client, row.id, "in_preparation");
  } catch (error) {
    logger.warn("in preparation not told", error);
  }
}

export async function reject(intake: IntakeContext, row: ExternalOrderView, reason: string): Promise<void> {
  const { client } = intake.requireClient(row);
  intake.acked.add(row.id);
  try {
    await client.rejectOrder(row.id, reason);
  } catch (error) {
    const gone = error instanceof DeliveryApiError && (error.status === 404 || error.code === "not_found");
    if (!gone && !(isConflict(error) && (await intake.bridgeState(client, row.id)) === "rejected")) {
      intake.acked.delete(row.id);
      throw error;
    }
  }
  await intake.send("external_order.reject", { externalOrderId: row.id, reason }, commandIds.reject(row.id));
}

export async function processReadySoon(intake: IntakeContext, id: string): Promise<void> {
  return oneAtATime(intake.signalling, id, async () => {
    const row = await intake.native.externalOrder(id);
    const request = row?.readySoon;
    if (!row || !request || request.sentAt || request.error) return;
    const fail = (error: string) =>
      intake.send(
        "external_order.ready_soon_failed",
        { externalOrderId: id, requestId: request.requestId, error },
        commandIds.readySoonFailed(request.requestId),
      );
    const running = await intake.clientForRequest(row, fail);
    if (!running) return;
    let sentAt: string;
    try {
      const order = await running.client.signalReadySoon(id);
      sentAt = order.readySoonAt ?? new Date(intake.timers.now()).toISOString();
    } catch (error) {
      await fail(cut(bridgeFailureText(error)) || t("tessaron.intake.ready_soon_failed"));
      return;
    }
    await intake.send(
      "external_order.ready_soon_sent",
      { externalOrderId: id, requestId: request.requestId, sentAt },
      commandIds.readySoonSent(request.requestId),
    );
  });
}

export async function processCancel(intake: IntakeContext, id: string): Promise<void> {
  return oneAtATime(intake.cancelling, id, async () => {
    const row = await intake.native.externalOrder(id);
    const request = row?.cancelRequest;
    if (row?.status !== "accepted" || !request || request.error) return;
    const fail = (error: string) =>
      intake.send(
        "external_order.cancel_failed",
        {
          externalOrderId: id,
          requestId: request.requestId,
          error: cut(error) || t("tessaron.intake.cancel_failed"),
        },
        commandIds.cancelFailed(request.requestId),
      );
    const running = await intake.clientForRequest(row, fail);
    if (!running) return;
    const refused = t("tessaron.intake.no_cancel_after_accept", { platform: platformLabel(row.platform) });
    if (!platformCapabilities(row.platform).canCancelAfterAccept) {
      await fail(refused);
      return;
    }
    intake.venueCancelled.add(id);
    try {
      await running.client.cancelOrder(id, request.reason);
    } catch (error) {
      if (!(isConflict(error) && (await intake.bridgeState(running.client, id)) === "cancelled")) {
        intake.venueCancelled.delete(id);
        const unsupported = error instanceof DeliveryApiError && error.code === "unsupported";
        await fail(unsupported ? refused : bridgeFailureText(error));
        return;
      }
    }
    await intake.send(
      "external_order.cancel",
      { externalOrderId: id, reason: request.reason },
      commandIds.cancel(id),
    );
  });
}

/** Finds the requests left open, by a reload or another master, and carries them. */
export async function recoverDecisions(intake: IntakeContext): Promise<void> {
  const open = await intake.native.externalOrders(false);
  await Promise.all(
    open
      .filter((row) => row.decisionRequest && !row.decisionRequest.error)
      .map((row) => processDecision(intake, row.id)),
  );
  const live = await intake.native.liveExternalOrders();
  await Promise.all(
    live
      .filter((row) => row.status === "accepted")
      .flatMap((row) => [
        row.readySoon && !row.readySoon.sentAt && !row.readySoon.error
          ? processReadySoon(intake, row.id)
          : [],
        row.cancelRequest && !row.cancelRequest.error ? processCancel(intake, row.id) : [],
      ])
      .flat(),
  );
}
