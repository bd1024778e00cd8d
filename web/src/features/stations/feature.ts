import { ChefHat } from "lucide-react";
import { type Feature, lazily, onMaster, settingsPage } from "@/domain/feature";
import { STATIONS_FIELDS } from "./fields";

const StationsPage = lazily(() => import("./stations-page"), "StationsPage");

export const feature: Feature = {
  settingsPages: [
    settingsPage("stations", "operations", 30, ChefHat, StationsPage, {
      layout: "wide",
      gate: onMaster("venue.write"),
      fields: Object.values(STATIONS_FIELDS).flat(),
    }),
  ],
};
