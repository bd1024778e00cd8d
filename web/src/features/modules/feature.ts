import { Blocks } from "lucide-react";
import { type Feature, lazily, onMaster, settingsPage } from "@/domain/feature";

const ModulesPage = lazily(() => import("./modules-page"), "ModulesPage");

export const feature: Feature = {
  settingsPages: [
    settingsPage("modules", "venue", 80, Blocks, ModulesPage, {
      layout: "wide",
      gate: onMaster("venue.write"),
    }),
  ],
};
