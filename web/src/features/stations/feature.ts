import { ChefHat } from "lucide-react";
import { type Feature, lazily } from "@/domain/feature";
import { fieldsOf } from "@/domain/settings-page";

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
      fields: fieldsOf("tessaron.stations", [
        "enable",
        "amber_after",
        "red_after",
        "bump_undo",
        "decision_owner",
      ]),
    },
  ],
};
