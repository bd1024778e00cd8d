import { Blocks } from "lucide-react";
import { type Feature, masterPage } from "@/domain/feature";
import { lazily } from "@/parts/lazily";

const ModulesPage = lazily(() => import("./modules-page"), "ModulesPage");

export const feature: Feature = {
  settingsPages: [masterPage("modules", "venue", 80, Blocks, ModulesPage, "venue.write", { layout: "wide" })],
};
