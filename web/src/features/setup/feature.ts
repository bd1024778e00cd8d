import type { Feature } from "@/domain/feature";
import { fill, provide } from "@/domain/offers";
import { services } from "@/domain/services";
import { slots } from "@/domain/slots";
import { fillLazily } from "@/parts/lazily";
import { Setup } from "./setup";
import { firstRunAvailability, isPastFirstRun } from "./wizard/availability";
import { FirstRunOffer } from "./wizard/offer";

export const feature: Feature = {
  offers: [
    fill(slots.setup, Setup),
    fillLazily(slots.firstRunWizard, () => import("./wizard/wizard"), "FirstRunWizard"),
    fill(slots.banners, FirstRunOffer, { gate: { role: "master" }, order: 90 }),
    provide(services.firstRunAvailability, firstRunAvailability),
    provide(services.isPastFirstRun, isPastFirstRun),
  ],
};
