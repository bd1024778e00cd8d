import { ChartColumn } from "lucide-react";
import { type Feature, lazily, navigation, screen } from "@/domain/feature";

const ReportsScreen = lazily(() => import("./reports-screen"), "ReportsScreen");

export const feature: Feature = {
  screens: [
    screen("/reports", ReportsScreen, navigation("tessaron.reports.title", ChartColumn, 50), {
      permission: "reports.read",
    }),
  ],
};
