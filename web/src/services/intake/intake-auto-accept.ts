// The intake engine's own accept, where the listing asks for it: a new order is accepted in the master's name
// with the listing's prep time, and the kitchen-busy delay on top while one runs.

import { autoAcceptOf } from "@/domain/external-order/intake-config";
import { t } from "@/i18n";
import { bridgeFailureText } from "../order-bridge/bridge-errors";
import type { BridgeOrder } from "../order-bridge/bridge-order";
import { BUSY_ENTRY, busyFor, readBusy, withBusy } from "./busy";
import { processDecision, requestDecision } from "./intake-carry";
import { type IntakeContext, oneAtATime } from "./intake-context";

export async function autoAcceptOrder(
  intake: IntakeContext,
  venue: string,
  order: BridgeOrder,
  scheduledFor: string | undefined,
): Promise<void> {
  const { enabled, prepTimeMinutes } = autoAcceptOf(intake.autoAccept, venue, order.platform);
  if (!enabled) return;
  const what = `${order.platform} ${order.displayCode ?? ""}`.trim();
  await oneAtATime(intake.autoAccepting, order.id, async () => {
    try {
      const row = await intake.native.externalOrder(order.id);
      if (row?.status !== "pending" || row.decisionRequest) return;
      const busy = busyFor(
        readBusy(await intake.native.deviceEntry(BUSY_ENTRY)),
        venue,
        order.platform,
        intake.timers.now(),
      );
      const prep = scheduledFor ? undefined : withBusy(prepTimeMinutes, busy);
      await requestDecision(intake, order.id, prep);
      const failure = await processDecision(intake, order.id);
      if (failure !== undefined) throw new Error(failure);
    } catch (error) {
      intake.signals.notice({
        tone: "error",
        title: t("tessaron.intake.auto_accept_failed", { order: what }),
        description: bridgeFailureText(error),
        seconds: 15,
      });
    }
  });
}
