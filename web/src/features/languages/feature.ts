import { Languages } from "lucide-react";
import { type Feature, lazily, onMaster, settingsPage } from "@/domain/feature";
import { LANGUAGES_FIELDS } from "./fields";

const LanguagesPage = lazily(() => import("./languages-page"), "LanguagesPage");

export const feature: Feature = {
  settingsPages: [
    settingsPage("languages", "catalog", 30, Languages, LanguagesPage, {
      module: "languages",
      layout: "wide",
      gate: onMaster("catalog.write"),
      fields: Object.values(LANGUAGES_FIELDS).flat(),
    }),
  ],
};
