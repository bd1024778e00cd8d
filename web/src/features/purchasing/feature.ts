import { ShoppingCart, Truck } from "lucide-react";
import { type Feature, masterPage, moduleScreen } from "@/domain/feature";
import { fieldsOf } from "@/domain/settings-page";
import { lazily } from "@/parts/lazily";

const PurchasingScreen = lazily(() => import("./purchasing-screen"), "PurchasingScreen");
const PurchasingPage = lazily(() => import("./purchasing-page"), "PurchasingPage");
const SupplyScreen = lazily(() => import("./supply"), "SupplyScreen");
const SupplyPage = lazily(() => import("./supply"), "SupplyPage");

export const feature: Feature = {
  screens: [
    moduleScreen("/purchasing", PurchasingScreen, ShoppingCart, 85, "purchasing", "purchasing.read"),
    moduleScreen("/supply", SupplyScreen, Truck, 90, "supply", "venue.write"),
  ],
  settingsPages: [
    masterPage("purchasing", "operations", 32, ShoppingCart, PurchasingPage, "venue.write", {
      fields: fieldsOf("tessaron.purchasing", ["enable"]),
    }),
    masterPage("supply", "operations", 33, Truck, SupplyPage, "venue.write", {
      fields: fieldsOf("tessaron.supply_settings", ["show_screen", "city"]),
    }),
  ],
};
