import { Tablet } from "lucide-react";
import { type Feature, masterPage } from "@/domain/feature";
import { probeVideo, syncServedKioskSkin } from "@/domain/kiosk-skin";
import { provide } from "@/domain/offers";
import { services } from "@/domain/services";
import { slots } from "@/domain/slots";
import { fillLazily, lazily } from "@/parts/lazily";
import { KIOSK_FIELDS } from "./page/fields";

const KioskPage = lazily(() => import("./page/kiosk-page"), "KioskPage");

export const feature: Feature = {
  settingsPages: [
    masterPage("kiosk", "operations", 45, Tablet, KioskPage, "venue.write", {
      layout: "wide",
      fields: Object.values(KIOSK_FIELDS).flat(),
    }),
  ],
  offers: [
    fillLazily(slots.kioskPreview, () => import("./preview/preview-window"), "KioskPreview"),
    provide(services.syncServedKioskSkin, async (skin) => {
      const { checkPackageFloor } = await import("@/parts/kiosk-skin/floor-check");
      await syncServedKioskSkin(skin, probeVideo, checkPackageFloor);
    }),
  ],
};
