import { ClipboardList } from "lucide-react";
import { type Feature, masterPage } from "@/domain/feature";
import { lazily } from "@/parts/lazily";
import { ORDERS_FIELDS } from "./fields";

const OrdersPage = lazily(() => import("./orders-page"), "OrdersPage");

export const feature: Feature = {
  settingsPages: [
    masterPage("orders", "venue", 60, ClipboardList, OrdersPage, "venue.write", {
      fields: Object.values(ORDERS_FIELDS).flat(),
    }),
  ],
};
