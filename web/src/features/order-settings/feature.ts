import { ClipboardList } from "lucide-react";
import { type Feature, lazily, onMaster, settingsPage } from "@/domain/feature";
import { ORDERS_FIELDS } from "./fields";

const OrdersPage = lazily(() => import("./orders-page"), "OrdersPage");

export const feature: Feature = {
  settingsPages: [
    settingsPage("orders", "venue", 60, ClipboardList, OrdersPage, {
      gate: onMaster("venue.write"),
      fields: Object.values(ORDERS_FIELDS).flat(),
    }),
  ],
};
