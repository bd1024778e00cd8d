import { ClipboardList } from "lucide-react";
import { type Feature, lazily } from "@/domain/feature";
import { ORDERS_FIELDS } from "./fields";

export const feature: Feature = {
  settingsPages: [
    {
      id: "orders",
      group: "venue",
      order: 60,
      icon: ClipboardList,
      gate: { permission: "venue.write", role: "master" },
      component: lazily(() => import("./orders-page"), "OrdersPage"),
      fields: Object.values(ORDERS_FIELDS).flat(),
    },
  ],
};
