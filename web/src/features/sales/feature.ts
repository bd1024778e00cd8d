import { CreditCard, Percent, Tags } from "lucide-react";
import { type Feature, masterPage } from "@/domain/feature";
import { fieldsOf } from "@/domain/settings-page";
import { lazily } from "@/parts/lazily";

const PricesPage = lazily(() => import("./prices/prices-page"), "PricesPage");
const PaymentsPage = lazily(() => import("./payments/payments-page"), "PaymentsPage");
const ChargesPage = lazily(() => import("./charges-page"), "ChargesPage");

export const feature: Feature = {
  settingsPages: [
    masterPage("prices", "catalog", 20, Tags, PricesPage, "catalog.write", {
      fields: fieldsOf("tessaron.catalog", ["price_lists.title", "pricing_rules.title"]),
    }),
    masterPage("payments", "sales", 10, CreditCard, PaymentsPage, "sales.write", {
      fields: fieldsOf("tessaron.payments", ["options", "terminals", "tips"]),
    }),
    masterPage("charges", "sales", 20, Percent, ChargesPage, "sales.write", {
      fields: fieldsOf("tessaron.charges", ["add_charge", "add_discount"]),
    }),
  ],
};
