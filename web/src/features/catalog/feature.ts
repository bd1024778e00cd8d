import { BookOpenText, Package } from "lucide-react";
import { type Feature, masterPage } from "@/domain/feature";
import { lazily } from "@/parts/lazily";

const CatalogPage = lazily(() => import("./catalog-page"), "CatalogPage");
const PackagingPage = lazily(() => import("./packaging-page"), "PackagingPage");

export const feature: Feature = {
  settingsPages: [
    masterPage("catalog", "catalog", 10, BookOpenText, CatalogPage, "catalog.write", {
      layout: "fill",
      managedNoticeKey: "tessaron.catalog.managed_by_backoffice",
      fields: ["import", "export", "shape", "measures"].map((subject) => ({
        labelKey: `tessaron.catalog.${subject}_title`,
        hintKey: `tessaron.catalog.${subject}_hint`,
      })),
    }),
    masterPage("packaging", "operations", 80, Package, PackagingPage, "venue.write", { module: "packaging" }),
  ],
};
