// What an order and its lines are called, and what can be said of them at a glance.

import { t } from "@/i18n";
import type { OrderItemView, OrderView, TenderView } from "@/native/bindings.gen";
import { useLocalized } from "../catalog/languages";
import { tableLabel } from "../floor";
import { asFields, parseJson } from "../json-readers";
import type { LocalizedText } from "../localized";
import { WALK_IN_TAB } from "./till";

/** "#42", or "#42-1" for a part of a split. Empty for an order without a number. */
export function orderNumberText({
  orderNumber,
  orderNumberSuffix,
}: Pick<OrderView, "orderNumber" | "orderNumberSuffix">): string {
  if (orderNumber === null) return "";
  return orderNumberSuffix === null ? `#${orderNumber}` : `#${orderNumber}-${orderNumberSuffix}`;
}

/** Its number, or the end of its id for as long as it has none. */
export function orderName(order: Pick<OrderView, "id" | "orderNumber" | "orderNumberSuffix">): string {
  return orderNumberText(order) || `#${order.id.replaceAll("-", "").slice(-6).toUpperCase()}`;
}

/** Its table, else its tab, else its type. */
export function orderPlace(order: {
  tableId: string | null;
  tabName: string | null;
  orderType?: string;
}): string {
  if (order.tableId) return tableLabel(order.tableId);
  if (order.tabName) return order.tabName === WALK_IN_TAB ? t("tessaron.order.walk_in") : order.tabName;
  return order.orderType ? t(`tessaron.order_type.${order.orderType}`) : "";
}

export function dueMinor(bill: { totalMinor: number; paidMinor: number }): number {
  return Math.max(0, bill.totalMinor - bill.paidMinor);
}

/** It is charged for. */
export function isLive(line: OrderItemView): boolean {
  return line.status !== "voided" && line.status !== "comped";
}

/** The kitchen has not seen it, so it can still be changed. */
export function isUnseen(line: OrderItemView): boolean {
  return line.status === "pending" || line.status === "no_kitchen";
}

/** It stands for a part of a bill that was split by amount. */
export function isShare(line: OrderItemView): boolean {
  return line.source === "share";
}

export function unsentCount(order: OrderView): number {
  return order.items.filter((line) => line.status === "pending").length;
}

/** What the tender settled, less what has been given back of it. */
export function refundableMinor(tender: TenderView): number {
  return tender.amountMinor - tender.changeMinor - tender.roundingMinor - tender.refundedMinor;
}

/**
 * Money goes back the way it was paid only on the business day of the payment, which is the order's: later,
 * it goes back with the goods, as a return.
 */
export function refundsToday(order: Pick<OrderView, "businessDate">, today: string | undefined): boolean {
  return today !== undefined && today === order.businessDate;
}

type NamedLine = Pick<OrderItemView, "name" | "nameI18n"> & Partial<Pick<OrderItemView, "source">>;

/**
 * A share of a split bill in the screen's language, with the number of the bill that it came from: the engine
 * names it in English ("Share of #42").
 */
export function shareName(engineName: string): string {
  const number = /#\S+/u.exec(engineName)?.[0];
  return number ? t("tessaron.order.share_line", { number }) : t("tessaron.events.item_share_added");
}

/** A line's name in the screen's language. */
export function useLineName(): (line: NamedLine) => string {
  const localized = useLocalized();
  return (line) =>
    line.source === "share"
      ? shareName(line.name)
      : localized(asFields(parseJson(line.nameI18n)) as LocalizedText) || line.name;
}
