import { Users } from "lucide-react";
import { type Feature, lazily } from "@/domain/feature";
import { fill } from "@/domain/offers";
import { slots } from "@/domain/slots";
import { CUSTOMERS_FIELDS } from "./settings/fields";

export const feature: Feature = {
  screens: [
    {
      path: "/customers",
      component: lazily(() => import("./customers-screen"), "CustomersScreen"),
      navigation: {
        labelKey: "tessaron.customers.title",
        icon: Users,
        order: 100,
        gate: { module: "customers", permission: "customers.read" },
      },
    },
  ],
  settingsPages: [
    {
      id: "customers",
      group: "operations",
      order: 20,
      icon: Users,
      module: "customers",
      gate: { permission: "venue.write", role: "master" },
      component: lazily(() => import("./settings/customers-page"), "CustomersPage"),
      fields: Object.values(CUSTOMERS_FIELDS).flat(),
    },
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
