import { Blocks } from "lucide-react";
import { type Feature, lazily } from "@/domain/feature";

export const feature: Feature = {
  settingsPages: [
    {
      id: "modules",
      group: "venue",
      order: 80,
      icon: Blocks,
      layout: "wide",
      gate: { permission: "venue.write", role: "master" },
      component: lazily(() => import("./modules-page"), "ModulesPage"),
    },
  ],
};
