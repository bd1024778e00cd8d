// What a platform did on its own, mirrored on the master: an order that it accepted without this terminal is
// accepted here too, and one that it cancelled or rejected is cancelled, with a word when it was never accepted.

import { commandIds } from "@/domain/external-order/command-ids";
import { platformLabel } from "@/domain/external-order/platform-label";
import { t } from "@/i18n";
import { processDecision, requestDecision } from "./intake-carry";
import { type IntakeContext, orderName } from "./intake-context";

/** The platform accepted without this terminal: the order is accepted here too, unless somebody asked. */
export async function acceptedElsewhere(intake: IntakeContext, id: string): Promise<void> {
  if (intake.acked.has(id)) return;
  const row = await intake.native.externalOrder(id);
  if (row?.status !== "pending" || row.decisionRequest) return;
  await requestDecision(intake, id, undefined);
  await processDecision(intake, id);
}

export async function platformCancel(
  intake: IntakeContext,
  id: string,
  state: "cancelled" | "rejected",
  reason: string | undefined,
): Promise<void> {
  const row = await intake.native.externalOrder(id);
  if (!row) return;
  const neverAccepted = row.status === "pending" && !reason;
  const said = neverAccepted ? "unaccepted" : reason ? `platform ${state} — ${reason}` : `platform ${state}`;
  await intake.send("external_order.cancel", { externalOrderId: id, reason: said }, commandIds.cancel(id));
  if (!neverAccepted) return;
  intake.store.setUnacceptedCancel(row.bridgeVenueId ?? "", row.platform, {
    displayCode: row.displayCode,
    at: new Date(intake.timers.now()).toISOString(),
    platformBrand: row.platformBrand,
  });
  const platform = row.platformBrand?.name || platformLabel(row.platform);
  intake.signals.notice({
    tone: "warning",
    title: t("tessaron.intake.unaccepted_cancel", { platform, order: orderName(row) }),
    ...(row.platform === "bolt" && {
      description: t("tessaron.intake.unaccepted_cancel_bolt", { platform }),
    }),
    seconds: 30,
  });
}
