import type { Feature } from "@/domain/feature";
import { slots } from "@/domain/slots";
import { fillLazily } from "@/parts/lazily";

export const feature: Feature = {
  offers: [
    fillLazily(slots.kiosk, () => import("./kiosk-device"), "KioskDevice"),
    fillLazily(slots.kioskGuestScreen, () => import("./guest-view"), "KioskGuestView"),
  ],
};
