// Made-up orders and numbers, for the settings page to show each screen before a guest does.

import { sampleLine } from "@/domain/orders/sample-line";
import { t } from "@/i18n";
import type { OrderChargeView, OrderItemView, OrderView, TenderView } from "@/native/bindings.gen";
import type { Phase } from "../order/shown";
import type { PickupEntry } from "../pickup/board";

const modifier = (id: string, name: string, kind: "add" | "remove") =>
  ({
    id,
    groupId: "g",
    modifierId: id,
    name,
    priceDeltaMinor: 0,
    kind,
  }) as OrderItemView["modifiers"][number];

/** The sample order in one of its phases. */
export function sampleOrder(phase: Exclude<Phase, "idle">): OrderView {
  const texts = (key: string) => t(`tessaron.displays.${key}`);
  const items = [
    sampleLine("a", texts("sample_flat_white"), 2, 350, {
      status: "pending",
      modifiers: [
        modifier("m1", texts("sample_oat_milk"), "add"),
        modifier("m2", texts("sample_sugar"), "remove"),
      ],
    }),
    sampleLine("b", texts("sample_croissant"), 1, 280, { status: "pending" }),
  ];
  const subtotal = 980;
  const service: OrderChargeView = {
    chargeId: "service",
    label: texts("sample_service"),
    kind: "charge",
    basis: "percent",
    percentBp: 1000,
    unitAmountMinor: null,
    amountMinor: 98,
    removed: false,
    removalRequiresApproval: false,
  };
  const totalMinor = subtotal + service.amountMinor;
  const paidMinor = { order: 0, paying: 500, thanks: totalMinor }[phase];
  const tender = { id: "t", method: "cash", amountMinor: 2000, changeMinor: 2000 - totalMinor } as TenderView;
  return {
    id: "sample",
    orderNumber: 42,
    orderNumberSuffix: null,
    orderType: "take_away",
    status: phase === "thanks" ? "closed" : "open",
    guestCount: null,
    currency: null,
    currencyDigits: null,
    items,
    discounts: [],
    charges: [service],
    tenders: phase === "thanks" ? [tender] : [],
    totalMinor,
    paidMinor,
  } as Partial<OrderView> as OrderView;
}

export const SAMPLE_NUMBERS: PickupEntry[] = [
  ...[38, 41, 43, 44, 46].map((orderNumber) => ({
    orderId: `p${orderNumber}`,
    orderNumber,
    state: "preparing" as const,
  })),
  ...[35, 37, 40].map((orderNumber) => ({
    orderId: `r${orderNumber}`,
    orderNumber,
    state: "ready" as const,
  })),
];
