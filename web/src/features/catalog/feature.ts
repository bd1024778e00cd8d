import { BookOpenText, Package } from "lucide-react";
import { type Feature, lazily } from "@/domain/feature";

export const feature: Feature = {
  settingsPages: [
    {
      id: "catalog",
      group: "catalog",
      order: 10,
      icon: BookOpenText,
      layout: "fill",
      gate: { permission: "catalog.write", role: "master" },
      managedNoticeKey: "tessaron.catalog.managed_by_backoffice",
      component: lazily(() => import("./catalog-page"), "CatalogPage"),
      fields: ["import", "export", "shape", "measures"].map((subject) => ({
        labelKey: `tessaron.catalog.${subject}_title`,
        hintKey: `tessaron.catalog.${subject}_hint`,
      })),
    },
    {
      id: "packaging",
      group: "operations",
      order: 80,
      icon: Package,
      module: "packaging",
      gate: { permission: "venue.write", role: "master" },
      component: lazily(() => import("./packaging-page"), "PackagingPage"),
    },
  ],
};
