import { ChefHat } from "lucide-react";
import { type Feature, lazily } from "@/domain/feature";
import { STATIONS_FIELDS } from "./fields";

export const feature: Feature = {
  settingsPages: [
    {
      id: "stations",
      group: "operations",
      order: 30,
      icon: ChefHat,
      layout: "wide",
      gate: { permission: "venue.write", role: "master" },
      component: lazily(() => import("./stations-page"), "StationsPage"),
      fields: Object.values(STATIONS_FIELDS).flat(),
    },
  ],
};
