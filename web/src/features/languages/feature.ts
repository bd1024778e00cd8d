import { Languages } from "lucide-react";
import { type Feature, masterPage } from "@/domain/feature";
import { lazily } from "@/parts/lazily";
import { LANGUAGES_FIELDS } from "./fields";

const LanguagesPage = lazily(() => import("./languages-page"), "LanguagesPage");

export const feature: Feature = {
  settingsPages: [
    masterPage("languages", "catalog", 30, Languages, LanguagesPage, "catalog.write", {
      module: "languages",
      layout: "wide",
      fields: Object.values(LANGUAGES_FIELDS).flat(),
    }),
  ],
};
