import { ReceiptText } from "lucide-react";
import { type Feature, lazily } from "@/domain/feature";
import { fill } from "@/domain/offers";
import { ORDERS_PATH } from "@/domain/paths";
import { slots } from "@/domain/slots";
import { HandoverDialog } from "./handover-dialog";

export const feature: Feature = {
  screens: [
    {
      path: ORDERS_PATH,
      component: lazily(() => import("./orders-screen"), "OrdersScreen"),
      navigation: { labelKey: "tessaron.orders.title", icon: ReceiptText, order: 30 },
    },
  ],
  offers: [fill(slots.handover, HandoverDialog)],
};
