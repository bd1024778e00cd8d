import type { Feature } from "@/domain/feature";
import { provide } from "@/domain/offers";
import { services } from "@/domain/services";
import { FiscalService } from "./service";
import { fiscalDevice } from "./z-report";

export const feature: Feature = {
  background: [
    { name: "fiscal", runs: "device", component: FiscalService, gate: { role: ["master", "terminal"] } },
  ],
  offers: [provide(services.fiscalDevice, fiscalDevice)],
};
