import { BookOpenText, Package } from "lucide-react";
import { type Feature, lazily, onMaster, settingsPage } from "@/domain/feature";

const CatalogPage = lazily(() => import("./catalog-page"), "CatalogPage");
const PackagingPage = lazily(() => import("./packaging-page"), "PackagingPage");

export const feature: Feature = {
  settingsPages: [
    settingsPage("catalog", "catalog", 10, BookOpenText, CatalogPage, {
      layout: "fill",
      gate: onMaster("catalog.write"),
      managedNoticeKey: "tessaron.catalog.managed_by_backoffice",
      fields: ["import", "export", "shape", "measures"].map((subject) => ({
        labelKey: `tessaron.catalog.${subject}_title`,
        hintKey: `tessaron.catalog.${subject}_hint`,
      })),
    }),
    settingsPage("packaging", "operations", 80, Package, PackagingPage, {
      module: "packaging",
      gate: onMaster("venue.write"),
    }),
  ],
};
