import { ShoppingBasket } from "lucide-react";
import { type Feature, navigation, screen } from "@/domain/feature";
import { fill } from "@/domain/offers";
import { TILL_PATH } from "@/domain/orders/till";
import { slots } from "@/domain/slots";
import { fillLazily, lazily } from "@/parts/lazily";
import { KioskPause } from "./kiosk-pause";

const TillScreen = lazily(() => import("./till-screen"), "TillScreen");

export const feature: Feature = {
  screens: [screen(TILL_PATH, TillScreen, navigation("tessaron.order.title", ShoppingBasket, 10))],
  offers: [
    fillLazily(slots.waiterPhone, () => import("./phone/phone"), "Phone"),
    fill(slots.tillActions, KioskPause, { gate: { module: "kiosk" } }),
  ],
};
