import { ChefHat } from "lucide-react";
import { type Feature, masterPage } from "@/domain/feature";
import { lazily } from "@/parts/lazily";
import { STATIONS_FIELDS } from "./fields";

const StationsPage = lazily(() => import("./stations-page"), "StationsPage");

export const feature: Feature = {
  settingsPages: [
    masterPage("stations", "operations", 30, ChefHat, StationsPage, "venue.write", {
      layout: "wide",
      fields: Object.values(STATIONS_FIELDS).flat(),
    }),
  ],
};
