import { Mail } from "lucide-react";
import { isEmailConfigured } from "@/domain/email/settings";
import { type Feature, masterPage } from "@/domain/feature";
import { fieldsOf } from "@/domain/settings-page";
import { slots } from "@/domain/slots";
import { fillLazily, lazily } from "@/parts/lazily";
import { EmailDrain } from "./email-drain";

const EmailPage = lazily(() => import("./email-page"), "EmailPage");

export const feature: Feature = {
  settingsPages: [
    masterPage("email", "operations", 25, Mail, EmailPage, "venue.write", {
      module: "email",
      moduleControl: { isConfigured: () => isEmailConfigured() },
      fields: fieldsOf("tessaron.email", [
        "from_name",
        "from_address",
        "path_title",
        "smtp_host",
        "test_title",
        "documents_title",
        "wording_title",
        "tab_outbox",
      ]),
    }),
  ],
  background: [{ name: "email", runs: "device", component: EmailDrain, gate: { role: "master" } }],
  offers: [
    fillLazily(
      slots.purchaseOrderEmail,
      () => import("./purchase-order-dialog"),
      "PurchaseOrderEmailDialog",
      {
        gate: { module: "email" },
      },
    ),
  ],
};
