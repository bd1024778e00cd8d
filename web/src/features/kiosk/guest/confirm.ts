// Confirm: the kiosk opens an order on the master, adds the basket line by line, and answers the number to show.
// A kiosk order carries no table, name or guest count; the master stamps it with the kiosk actor.

import { rejectionOf } from "@/domain/failures";
import type { PriceList } from "@/domain/pricing/price-lists";
import { listedPrice } from "@/domain/pricing/price-lists";
import type { CommandType } from "@/domain/submit";
import type { CommandPayloads, OrderKind, SubmitOutcome } from "@/native/bindings.gen";
import { firstEventOf } from "@/native/events";
import { logger } from "@/native/log";
import { type BasketLine, type FindItem, modifierRecords, type PackagingLine } from "../menu/basket";

export interface ConfirmPorts {
  /** Submits one command as the kiosk and waits for the master's answer; a refusal is thrown. */
  submit<Type extends CommandType>(type: Type, payload: CommandPayloads[Type]): Promise<SubmitOutcome>;
  discardOffline(localOrderId: string): Promise<void>;
}

export interface ConfirmInput {
  basket: readonly BasketLine[];
  orderKind: OrderKind;
  find: FindItem;
  /** The take-away packaging to add after the lines; empty for an order eaten in. */
  packaging: readonly PackagingLine[];
  sendAtConfirm: boolean;
  priceList(id: string | null | undefined): PriceList | undefined;
}

export type ConfirmResult =
  | { kind: "placed"; orderId: string; orderNumber: number | null; lines: number }
  | { kind: "counter" }
  | { kind: "refused"; cause: "cap" | "failed" };

const COUNTER_REASONS = new Set(["kiosk_off", "kiosk_paused", "kiosk_closed"]);

/** How a refused confirm is shown to the guest: never as technical text. */
function refusalScreen(error: unknown): ConfirmResult {
  logger.warn("kiosk: confirm refused", error);
  const rejection = rejectionOf(error);
  if (!rejection) return { kind: "counter" };
  if (rejection.reason === "kiosk_unpaid_cap") return { kind: "refused", cause: "cap" };
  if (COUNTER_REASONS.has(rejection.reason ?? "") || rejection.code === "UNAUTHENTICATED")
    return { kind: "counter" };
  return { kind: "refused", cause: "failed" };
}

async function abandon(ports: ConfirmPorts, orderId: string) {
  try {
    await ports.submit("order.void", { orderId, reason: "kiosk_abandoned" });
  } catch (error) {
    logger.warn("kiosk: could not void an abandoned order", error);
  }
}

/** Runs the whole confirm, each command waiting for the one before. */
export async function confirmOrder(input: ConfirmInput, ports: ConfirmPorts): Promise<ConfirmResult> {
  const first = input.basket[0];
  if (!first) return { kind: "refused", cause: "failed" };
  let opened: SubmitOutcome;
  try {
    opened = await ports.submit("order.open", {
      orderType: input.orderKind,
      channel: input.orderKind === "dine_in" ? "dine_in" : "takeaway",
      brand: first.brand,
    });
  } catch (error) {
    return refusalScreen(error);
  }
  if (opened.bufferedLocalOrderId) {
    await ports
      .discardOffline(opened.bufferedLocalOrderId)
      .catch((error) => logger.warn("kiosk: confirm refused", error));
    return { kind: "counter" };
  }
  const event = firstEventOf(opened.events, "order.opened");
  const orderId = event?.orderId;
  if (!event || !orderId) return { kind: "refused", cause: "failed" };
  const list = input.priceList(event.payload.priceListId);

  for (const line of input.basket) {
    const item = input.find(line.brand, line.itemId);
    try {
      if (!item) throw undefined;
      await ports.submit("item.add", {
        orderId,
        catalogItemId: item.id,
        brand: line.brand,
        qty: line.qty,
        unitPriceMinor: listedPrice(list, item.id, item.priceMinor),
        modifiers: modifierRecords(item, line.selection, list),
      });
    } catch (error) {
      await abandon(ports, orderId);
      return item ? refusalScreen(error) : { kind: "refused", cause: "failed" };
    }
  }

  let packed = 0;
  for (const { brand, item, qty } of input.packaging) {
    try {
      await ports.submit("item.add", {
        orderId,
        catalogItemId: item.id,
        brand,
        qty,
        unitPriceMinor: listedPrice(list, item.id, item.priceMinor),
        modifiers: [],
      });
      packed += 1;
    } catch (error) {
      logger.warn("kiosk: packaging line refused", error);
    }
  }

  if (input.sendAtConfirm) {
    await ports
      .submit("order.send", { orderId })
      .catch((error) => logger.warn("kiosk: send at confirm refused", error));
  }
  return {
    kind: "placed",
    orderId,
    orderNumber: event.payload.orderNumber ?? null,
    lines: input.basket.length + packed,
  };
}
