import { Landmark } from "lucide-react";
import { type Feature, lazily, settingsPage } from "@/domain/feature";
import { provide } from "@/domain/offers";
import { services } from "@/domain/services";
import { FiscalService } from "./service";
import { fiscalDevice } from "./z-report";

const FiscalPage = lazily(() => import("./fiscal-page"), "FiscalPage");

export const feature: Feature = {
  settingsPages: [
    // The venue's settings are written on the master; the operator password is typed where the cable is.
    settingsPage("fiscal", "sales", 40, Landmark, FiscalPage, {
      gate: { permission: "fiscal.write", role: ["master", "terminal"] },
    }),
  ],
  background: [
    { name: "fiscal", runs: "device", component: FiscalService, gate: { role: ["master", "terminal"] } },
  ],
  offers: [provide(services.fiscalDevice, fiscalDevice)],
};
