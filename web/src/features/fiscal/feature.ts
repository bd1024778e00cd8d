import { Landmark } from "lucide-react";
import { type Feature, settingsPage } from "@/domain/feature";
import { provide } from "@/domain/offers";
import { services } from "@/domain/services";
import { fieldsOf } from "@/domain/settings-page";
import { lazily } from "@/parts/lazily";
import { FiscalService } from "./service";
import { fiscalDevice } from "./z-report";

const FiscalPage = lazily(() => import("./fiscal-page"), "FiscalPage");

export const feature: Feature = {
  settingsPages: [
    // The venue's settings are written on the master; the operator password is typed where the cable is.
    settingsPage("fiscal", "sales", 40, Landmark, FiscalPage, {
      gate: { permission: "fiscal.write", role: ["master", "terminal"] },
      fields: [
        ...fieldsOf("tessaron.fiscal", [
          "field_port",
          "field_operator_number",
          "field_operator_password",
          "field_tax_group",
          "driven_by",
          "check",
        ]),
        { labelKey: "tessaron.fiscal.field_baud" },
        { labelKey: "tessaron.fiscal.how_driven" },
      ],
    }),
  ],
  background: [
    { name: "fiscal", runs: "device", component: FiscalService, gate: { role: ["master", "terminal"] } },
  ],
  offers: [provide(services.fiscalDevice, fiscalDevice)],
};
