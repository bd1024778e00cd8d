import { Boxes, Calculator } from "lucide-react";
import { type Feature, masterPage, moduleScreen, screen } from "@/domain/feature";
import { INVENTORY_PATH } from "@/domain/paths";
import { fieldsOf } from "@/domain/settings-page";
import { lazily } from "@/parts/lazily";

const InventoryScreen = lazily(() => import("./shelf-screen"), "InventoryScreen");
const StockUnitScreen = lazily(() => import("./unit-screen"), "StockUnitScreen");
const InventoryPage = lazily(() => import("./settings-pages"), "InventoryPage");
const CostingPage = lazily(() => import("./settings-pages"), "CostingPage");

export const feature: Feature = {
  screens: [
    moduleScreen(INVENTORY_PATH, InventoryScreen, Boxes, 80, "inventory", "inventory.read"),
    screen(`${INVENTORY_PATH}/:unitId`, StockUnitScreen),
  ],
  settingsPages: [
    masterPage("inventory", "operations", 30, Boxes, InventoryPage, "venue.write", {
      fields: fieldsOf("tessaron.inventory.settings", ["enabled", "locations", "recipes"]),
    }),
    masterPage("costing", "operations", 31, Calculator, CostingPage, "venue.write", {
      fields: fieldsOf("tessaron.costing.settings", ["enabled", "policy"]),
    }),
  ],
};
