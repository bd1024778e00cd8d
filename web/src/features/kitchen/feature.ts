import { ChefHat } from "lucide-react";
import type { Feature } from "@/domain/feature";
import { slots } from "@/domain/slots";
import { stationScreensExist } from "@/domain/stations";
import { fillLazily } from "@/parts/lazily";
import { KitchenCalls } from "./kitchen-calls";
import { ReadyAlerts } from "./ready-alerts";

const ON_THE_FLOOR = { role: ["master", "terminal"] } as const;

export const feature: Feature = {
  background: [
    { name: "ready", runs: "frame", component: ReadyAlerts, gate: ON_THE_FLOOR },
    { name: "calls", runs: "frame", component: KitchenCalls, gate: ON_THE_FLOOR },
  ],
  launchers: [
    {
      window: "kds",
      labelKey: "tessaron.shell.kds_window",
      icon: ChefHat,
      order: 10,
      gate: { ...ON_THE_FLOOR, when: stationScreensExist },
    },
  ],
  offers: [fillLazily(slots.kitchenScreen, () => import("./kitchen-screen"), "KitchenScreen")],
};
