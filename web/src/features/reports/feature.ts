import { ChartColumn } from "lucide-react";
import { type Feature, lazily } from "@/domain/feature";

export const feature: Feature = {
  screens: [
    {
      path: "/reports",
      component: lazily(() => import("./reports-screen"), "ReportsScreen"),
      gate: { permission: "reports.read" },
      navigation: { labelKey: "tessaron.reports.title", icon: ChartColumn, order: 50 },
    },
  ],
};
