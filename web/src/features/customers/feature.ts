import { Users } from "lucide-react";
import { type Feature, masterPage, moduleScreen } from "@/domain/feature";
import { slots } from "@/domain/slots";
import { fillLazily, lazily } from "@/parts/lazily";
import { CUSTOMERS_FIELDS } from "./settings/fields";

const CustomersScreen = lazily(() => import("./customers-screen"), "CustomersScreen");
const CustomersPage = lazily(() => import("./settings/customers-page"), "CustomersPage");

export const feature: Feature = {
  screens: [moduleScreen("/customers", CustomersScreen, Users, 100, "customers", "customers.read")],
  settingsPages: [
    masterPage("customers", "operations", 20, Users, CustomersPage, "venue.write", {
      module: "customers",
      fields: Object.values(CUSTOMERS_FIELDS).flat(),
    }),
  ],
  offers: [
    fillLazily(slots.customerPicker, () => import("./customer-picker"), "CustomerPicker", {
      gate: { module: "customers" },
    }),
    fillLazily(slots.identityScanner, () => import("./identity-scanner"), "IdentityScanner"),
  ],
};
