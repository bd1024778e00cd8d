// What can be done to the order as a whole. Each asks what it has to, and submits.

import { dueMinor, isUnseen, unsentCount } from "@/domain/orders/describe";
import { submitOnOrder } from "@/domain/orders/submit";
import { showOrder, useTill } from "@/domain/orders/till";
import { t } from "@/i18n";
import type { OrderChargeView, OrderView } from "@/native/bindings.gen";
import { askReason } from "@/parts/orders/reason";
import { ask, Button, confirm, Modal } from "@/ui";
import { readOrder } from "../turns";
import { attachCustomer } from "./customer";

export function sendToKitchen(orderId: string) {
  return submitOnOrder("order.send", { orderId });
}

/** Nothing was made for it and nothing was paid. */
export function canDiscard(order: OrderView): boolean {
  return order.tenders.length === 0 && order.items.every(isUnseen);
}

export async function discardOrder(order: OrderView) {
  const question = {
    title: t("tessaron.order.discard_question"),
    description: t("tessaron.order.discard_hint"),
    confirmLabel: t("tessaron.order.discard"),
    destructive: true,
  };
  if (order.items.length === 0 || (await confirm(question)))
    await submitOnOrder("order.close", { orderId: order.id });
}

export async function voidOrder(order: OrderView) {
  const title = t("tessaron.order.void_order");
  const askMade = order.items.some((line) => line.status === "fired" && line.movesStock);
  const description = t("tessaron.order.void_order_hint");
  const answer = await askReason({ act: "void", title, description, confirmLabel: title, askMade });
  if (answer) await submitOnOrder("order.void", { orderId: order.id, ...answer }, title);
}

export async function removeCharge(orderId: string, { chargeId, label }: OrderChargeView) {
  const title = t("tessaron.order.remove_named", { what: label });
  const answer = await askReason({ act: "charge", title, confirmLabel: t("tessaron.order.remove") });
  if (answer) await submitOnOrder("order.remove_charge", { orderId, chargeId, reason: answer.reason }, title);
}

export async function undoSplit(order: OrderView) {
  if (await submitOnOrder("order.unsplit_orders", { orderId: order.id }))
    showOrder(order.parentOrderId ?? order.id);
}

interface Detour {
  title: string;
  description: string;
  takeLabel: string;
  skipLabel: string;
}

/** Offers to do something first. A press outside is ignored: it is likely the second half of a double tap. */
function offerDetour({ title, description, takeLabel, skipLabel }: Detour) {
  return ask<"take" | "skip">((answer) => (
    <Modal
      title={title}
      description={description}
      onInteractOutside={(event) => event.preventDefault()}
      onClose={() => answer()}
      footer={
        <>
          <Button variant="ghost" size="lg" onClick={() => answer()}>
            {t("common.cancel")}
          </Button>
          <Button variant="outline" size="lg" onClick={() => answer("skip")}>
            {skipLabel}
          </Button>
          <Button size="lg" onClick={() => answer("take")}>
            {takeLabel}
          </Button>
        </>
      }
    />
  ));
}

async function pastUnsentLines(order: OrderView, goal: "pay" | "close"): Promise<boolean> {
  const count = unsentCount(order);
  if (count === 0) return true;
  const choice = await offerDetour({
    title: t("tessaron.order.unsent_title"),
    description: t("tessaron.order.unsent_hint", { count }),
    takeLabel: t(`tessaron.order.send_then_${goal}`),
    skipLabel: t(`tessaron.order.${goal}_anyway`),
  });
  return choice === "take" ? Boolean(await sendToKitchen(order.id)) : choice === "skip";
}

const askedForCustomer = new Set<string>();

async function pastMissingCustomer(order: OrderView): Promise<boolean> {
  if (order.customerId || askedForCustomer.has(order.id)) return true;
  const choice = await offerDetour({
    title: t("tessaron.order.no_customer_title"),
    description: t("tessaron.order.no_customer_hint"),
    takeLabel: t("tessaron.order.attach_customer"),
    skipLabel: t("common.continue"),
  });
  if (choice === "skip") askedForCustomer.add(order.id);
  return choice === "take" ? attachCustomer(order.id) : choice === "skip";
}

/** Opens the payment panel or, for an order that owes nothing, closes it. */
export async function settle(orderId: string, { wantsCustomer }: { wantsCustomer: boolean }) {
  const order = await readOrder(orderId);
  if (!order) return;
  const goal = dueMinor(order) > 0 ? "pay" : "close";
  if (!(await pastUnsentLines(order, goal))) return;
  if (wantsCustomer && !(await pastMissingCustomer(order))) return;

  if (goal === "pay") useTill.setState({ paying: true });
  else await submitOnOrder("order.close", { orderId });
}
