import { CreditCard, Percent, Tags } from "lucide-react";
import { type Feature, lazily, onMaster, settingsPage } from "@/domain/feature";
import { fieldsOf } from "@/domain/settings-page";

const PricesPage = lazily(() => import("./prices/prices-page"), "PricesPage");
const PaymentsPage = lazily(() => import("./payments/payments-page"), "PaymentsPage");
const ChargesPage = lazily(() => import("./charges-page"), "ChargesPage");

export const feature: Feature = {
  settingsPages: [
    settingsPage("prices", "catalog", 20, Tags, PricesPage, {
      gate: onMaster("catalog.write"),
      fields: fieldsOf("tessaron.catalog", ["price_lists.title", "pricing_rules.title"]),
    }),
    settingsPage("payments", "sales", 10, CreditCard, PaymentsPage, {
      gate: onMaster("sales.write"),
      fields: fieldsOf("tessaron.payments", ["options", "terminals", "tips"]),
    }),
    settingsPage("charges", "sales", 20, Percent, ChargesPage, {
      gate: onMaster("sales.write"),
      fields: fieldsOf("tessaron.charges", ["add_charge", "add_discount"]),
    }),
  ],
};
