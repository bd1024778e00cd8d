import { CreditCard, Percent, Tags } from "lucide-react";
import { type Feature, lazily } from "@/domain/feature";
import { fieldsOf } from "@/domain/settings-page";

export const feature: Feature = {
  settingsPages: [
    {
      id: "prices",
      group: "catalog",
      order: 20,
      icon: Tags,
      gate: { permission: "catalog.write", role: "master" },
      component: lazily(() => import("./prices/prices-page"), "PricesPage"),
      fields: fieldsOf("tessaron.catalog", ["price_lists.title", "pricing_rules.title"]),
    },
    {
      id: "payments",
      group: "sales",
      order: 10,
      icon: CreditCard,
      gate: { permission: "sales.write", role: "master" },
      component: lazily(() => import("./payments/payments-page"), "PaymentsPage"),
      fields: fieldsOf("tessaron.payments", ["options", "terminals", "tips"]),
    },
    {
      id: "charges",
      group: "sales",
      order: 20,
      icon: Percent,
      gate: { permission: "sales.write", role: "master" },
      component: lazily(() => import("./charges-page"), "ChargesPage"),
      fields: fieldsOf("tessaron.charges", ["add_charge", "add_discount"]),
    },
  ],
};
