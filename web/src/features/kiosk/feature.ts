import type { Feature } from "@/domain/feature";
import { fillLazily } from "@/domain/offers";
import { slots } from "@/domain/slots";

export const feature: Feature = {
  offers: [
    fillLazily(slots.kiosk, () => import("./kiosk-device"), "KioskDevice"),
    fillLazily(slots.kioskGuestScreen, () => import("./guest-view"), "KioskGuestView"),
  ],
};
