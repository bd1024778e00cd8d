import { ReceiptText } from "lucide-react";
import { type Feature, navigation, screen } from "@/domain/feature";
import { fill } from "@/domain/offers";
import { ORDERS_PATH } from "@/domain/paths";
import { slots } from "@/domain/slots";
import { lazily } from "@/parts/lazily";
import { HandoverDialog } from "./handover-dialog";

const OrdersScreen = lazily(() => import("./orders-screen"), "OrdersScreen");

export const feature: Feature = {
  screens: [screen(ORDERS_PATH, OrdersScreen, navigation("tessaron.orders.title", ReceiptText, 30))],
  offers: [fill(slots.handover, HandoverDialog)],
};
