import { ChartColumn } from "lucide-react";
import { type Feature, navigation, screen } from "@/domain/feature";
import { lazily } from "@/parts/lazily";

const ReportsScreen = lazily(() => import("./reports-screen"), "ReportsScreen");

export const feature: Feature = {
  screens: [
    screen("/reports", ReportsScreen, navigation("tessaron.reports.title", ChartColumn, 50), {
      permission: "reports.read",
    }),
  ],
};
