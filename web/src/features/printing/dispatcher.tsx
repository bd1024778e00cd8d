// The print dispatcher: follows the venue's events and prints what belongs on this device's printers. Every
// device runs one, whatever its windows, and prints only on the printers it drives, so a document is printed
// once in the venue. The one exception is a receipt whose closing device has no receipt printer: every device
// with one prints it. Events are handled one after another, in the order they arrived.

import { useEffect } from "react";
import { inOneWindow } from "@/domain/one-window";
import { receiptBranding } from "@/domain/printing/config";
import { actingStaffId, kickDrawer, recordReceiptPrint } from "@/domain/printing/jobs";
import { receiptPrinter } from "@/domain/printing/printers";
import { services } from "@/domain/services";
import { getSetting, loadSettings } from "@/domain/settings";
import { unwrap } from "@/native/answer";
import { commands, type Event } from "@/native/bindings.gen";
import { type DomainEvent, type EventHandlers, handlerOf, onAnyEvent } from "@/native/events";
import { logger } from "@/native/log";
import { notifyPrintFailure } from "@/parts/notices";
import { printsForDevice, SeenEvents } from "./dispatch-rules";
import { printOrderDocument, printRefundReceipt, printReturnSlip } from "./order-prints";

async function readOrder(orderId: string | null | undefined) {
  return orderId ? await unwrap(commands.getOrder(orderId)) : null;
}

/** A failure of one act is told and logged under its own name; the next event is handled regardless. */
function told(what: string) {
  return (error: unknown) => {
    logger.warn(what, error);
    notifyPrintFailure(error);
  };
}

async function receiptOnClose({ payload, orderId }: DomainEvent<"order.closed">) {
  if (!getSetting(receiptBranding).printOnClose || !receiptPrinter()) return;
  if (!printsForDevice(payload.closedOnDeviceId, payload.closedOnMaster ?? false)) return;
  const order = await readOrder(orderId);
  if (order?.source !== "pos") return;
  if (await printOrderDocument(order, { variant: "receipt" }))
    // With nobody signed in here, the print is recorded in the name of whoever closed the order.
    recordReceiptPrint(order.id, "original", actingStaffId(payload.closedByStaffId));
}

async function requestedBill({ payload, orderId }: DomainEvent<"order.bill_requested">) {
  if (!receiptPrinter() || !printsForDevice(payload.requestedOnDeviceId, payload.requestedOnMaster)) return;
  const order = await readOrder(orderId);
  if (order?.status !== "open") return;
  await printOrderDocument(order, { variant: "bill" }).catch(told("requested bill not printed"));
}

async function refundOnPaper({ payload, orderId }: DomainEvent<"refund.applied">) {
  if (!getSetting(receiptBranding).printRefund || !receiptPrinter()) return;
  const order = await readOrder(orderId);
  if (!order) return;
  // The refund names the tender it gives back; with two platforms on one order, only that one is right.
  const tender =
    order.tenders.find(({ id }) => id === payload.originalTenderId) ??
    order.tenders.find(({ method, refundedMinor }) => method === payload.method && refundedMinor > 0);
  await printRefundReceipt(order, { ...payload, platform: tender?.platform }).catch(
    told("refund receipt not printed"),
  );
}

async function returnOnPaper({ payload, orderId }: DomainEvent<"return.applied">) {
  if (!getSetting(receiptBranding).printRefund || !receiptPrinter()) return;
  const order = await readOrder(orderId);
  if (!order) return;
  await printReturnSlip(order, payload).catch(told("return slip not printed"));
}

async function kitchenTicket(event: DomainEvent<"ticket.fired">) {
  const { payload } = event;
  if (!event.orderId) return;
  await services.printKitchenTicket.get()?.({
    orderId: event.orderId,
    station: payload.station,
    course: payload.course,
    firedAt: event.createdAt,
    orderItemIds: payload.orderItemIds,
    automatic: true,
  });
}

async function bagSlip(occasion: "opened" | "adjusted" | "fired", event: Event) {
  await services.bagSlipOn.get()?.(occasion, event).catch(told("bag slip not printed"));
}

/** What each event prints. Events of other types print nothing. */
const ACTIONS: EventHandlers<Promise<unknown>> = {
  "config.updated": () => loadSettings(),
  "ticket.fired": async (event) => {
    // The bag slip goes to another printer, so a kitchen printer that is off must not keep it from printing.
    await kitchenTicket(event).catch(told("print dispatch failed"));
    await bagSlip("fired", event);
  },
  "order.closed": receiptOnClose,
  "order.bill_requested": requestedBill,
  "order.opened": (event) => bagSlip("opened", event),
  "external_order.basket_adjusted": (event) => bagSlip("adjusted", event),
  "refund.applied": refundOnPaper,
  "return.applied": returnOnPaper,
  "tender.applied": async ({ payload }) => {
    if (payload.method === "cash") await kickDrawer("cash_tender", actingStaffId(payload.appliedByStaffId));
  },
  "register.opened": ({ payload }) => kickDrawer("register_open", actingStaffId(payload.openedByStaffId)),
  "register.closed": ({ payload }) => kickDrawer("register_close", actingStaffId(payload.closedByStaffId)),
};

/** Follows the events until the answered function is called. */
export function dispatchPrints(now = () => Date.now()): () => void {
  const seen = new SeenEvents();
  let turn: Promise<void> = Promise.resolve();
  return onAnyEvent((event) => {
    const action = event && handlerOf(ACTIONS, event);
    if (!event || !action || !seen.take(event, now())) return;
    turn = turn
      .then(() => action())
      .then(
        () => undefined,
        (error) => {
          logger.warn("print dispatch failed", error);
          notifyPrintFailure(error);
        },
      );
  });
}

export function PrintDispatcher() {
  useEffect(() => inOneWindow("tessaron.print-dispatcher", dispatchPrints), []);
  return null;
}
