import type { Feature } from "@/domain/feature";
import { KitchenCalls } from "./kitchen-calls";
import { ReadyAlerts } from "./ready-alerts";

const ON_THE_FLOOR = { role: ["master", "terminal"] } as const;

export const feature: Feature = {
  background: [
    { name: "ready", runs: "frame", component: ReadyAlerts, gate: ON_THE_FLOOR },
    { name: "calls", runs: "frame", component: KitchenCalls, gate: ON_THE_FLOOR },
  ],
};
