import { Languages } from "lucide-react";
import { type Feature, lazily } from "@/domain/feature";
import { LANGUAGES_FIELDS } from "./fields";

export const feature: Feature = {
  settingsPages: [
    {
      id: "languages",
      group: "catalog",
      order: 30,
      icon: Languages,
      module: "languages",
      layout: "wide",
      gate: { permission: "catalog.write", role: "master" },
      component: lazily(() => import("./languages-page"), "LanguagesPage"),
      fields: Object.values(LANGUAGES_FIELDS).flat(),
    },
  ],
};
