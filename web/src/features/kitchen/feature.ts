import type { Feature } from "@/domain/feature";
import { ReadyAlerts } from "./ready-alerts";

export const feature: Feature = {
  background: [
    { name: "ready", runs: "frame", component: ReadyAlerts, gate: { role: ["master", "terminal"] } },
  ],
};
