import { ShoppingBasket } from "lucide-react";
import { type Feature, lazily } from "@/domain/feature";
import { fill } from "@/domain/offers";
import { TILL_PATH } from "@/domain/orders/till";
import { slots } from "@/domain/slots";
import { KioskPause } from "./kiosk-pause";

export const feature: Feature = {
  screens: [
    {
      path: TILL_PATH,
      component: lazily(() => import("./till-screen"), "TillScreen"),
      navigation: { labelKey: "tessaron.order.title", icon: ShoppingBasket, order: 10 },
    },
  ],
  offers: [
    fill(
      slots.waiterPhone,
      lazily(() => import("./phone/phone"), "Phone"),
    ),
    fill(slots.tillActions, KioskPause, { gate: { module: "kiosk" } }),
  ],
};
