import { Users } from "lucide-react";
import { type Feature, lazily, navigation, onMaster, screen, settingsPage } from "@/domain/feature";
import { fill } from "@/domain/offers";
import { slots } from "@/domain/slots";
import { CUSTOMERS_FIELDS } from "./settings/fields";

const CustomersScreen = lazily(() => import("./customers-screen"), "CustomersScreen");
const CustomersPage = lazily(() => import("./settings/customers-page"), "CustomersPage");

export const feature: Feature = {
  screens: [
    screen(
      "/customers",
      CustomersScreen,
      navigation("tessaron.customers.title", Users, 100, {
        gate: { module: "customers", permission: "customers.read" },
      }),
    ),
  ],
  settingsPages: [
    settingsPage("customers", "operations", 20, Users, CustomersPage, {
      module: "customers",
      gate: onMaster("venue.write"),
      fields: Object.values(CUSTOMERS_FIELDS).flat(),
    }),
  ],
  offers: [
    fill(
      slots.customerPicker,
      lazily(() => import("./customer-picker"), "CustomerPicker"),
      {
        gate: { module: "customers" },
      },
    ),
    fill(
      slots.identityScanner,
      lazily(() => import("./identity-scanner"), "IdentityScanner"),
    ),
  ],
};
