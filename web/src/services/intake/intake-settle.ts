// Paying and closing a completed platform order: the state that the platform reached is recorded, and at
// completed the local order is paid with what the platform charged and closed. An order paid at the counter is
// left to the counter.

import { paidAtCounter } from "@/domain/external-order/board-order";
import { commandIds } from "@/domain/external-order/command-ids";
import { asFields } from "@/domain/json-readers";
import { moneyFormat } from "@/domain/money";
import { moneyText } from "@/domain/money-format";
import { t } from "@/i18n";
import type { ExternalOrderView } from "@/native/bindings.gen";
import { logger } from "@/native/log";
import { type IntakeContext, orderName } from "./intake-context";

/** Records a state of the platform's; at completed, pays and closes the local order. One at a time per order. */
export function settle(intake: IntakeContext, id: string, state: string): Promise<void> {
  const before = intake.settling.get(id) ?? Promise.resolve();
  const next = before.then(() => settleNow(intake, id, state));
  const kept = next.catch(() => {});
  intake.settling.set(id, kept);
  void kept.then(() => {
    if (intake.settling.get(id) === kept) intake.settling.delete(id);
  });
  return next;
}

async function settleNow(intake: IntakeContext, id: string, state: string): Promise<void> {
  const row = await intake.native.externalOrder(id);
  if (!row?.localOrderId || row.status !== "accepted") return;
  await intake.syncStatus(id, state);
  if (state !== "completed") return;
  const order = await intake.native.order(row.localOrderId);
  if (order?.status !== "open") return;
  const name = orderName(row);
  if (order.paidMinor === 0) {
    if (paidAtCounter(row)) {
      intake.signals.notice({
        tone: "warning",
        title: t("tessaron.intake.counter_payment_open", { order: name }),
        seconds: 15,
      });
      return;
    }
    const amountMinor = chargedAmount(intake, row);
    const cash = row.paymentType === "cash_on_delivery";
    try {
      await intake.send(
        "tender.apply",
        {
          orderId: row.localOrderId,
          method: cash ? "cash" : "platform",
          ...(!cash && { platform: row.platform }),
          amountMinor,
        },
        commandIds.tender(id),
      );
    } catch (error) {
      logger.warn("platform order tender refused", error);
      const money = (minor: number) => moneyText(minor, moneyFormat());
      intake.signals.notice({
        tone: "error",
        title: t("tessaron.intake.manual_settle", { order: name }),
        description:
          amountMinor === order.totalMinor
            ? t("tessaron.intake.manual_settle_refused", { amount: money(amountMinor) })
            : t("tessaron.intake.manual_settle_fee_gap", {
                theirs: money(amountMinor),
                ours: money(order.totalMinor),
              }),
        seconds: 15,
      });
      return;
    }
  }
  await intake.send("order.close", { orderId: row.localOrderId }, commandIds.close(id));
}

/** What the platform charged: the basket alone where the platform keeps the customers' fees. */
function chargedAmount(intake: IntakeContext, row: ExternalOrderView): number {
  const listing = Object.values(intake.store.get().platformVenues)
    .flat()
    .find((candidate) => candidate.platform === row.platform);
  const feesToPlatform = asFields(listing?.capabilities).customerFeesAccrueTo === "platform";
  return feesToPlatform && (row.itemsTotalMinor ?? 0) > 0 ? (row.itemsTotalMinor as number) : row.totalMinor;
}
