import type { Feature } from "@/domain/feature";
import { fill } from "@/domain/offers";
import { slots } from "@/domain/slots";
import { UpdatePanel } from "./update-panel";
import { UpdateSettingsOrWhereTheyAre } from "./update-settings-card";
import { UpdateWatcher } from "./update-watcher";

export const feature: Feature = {
  background: [{ name: "update", runs: "device", component: UpdateWatcher }],
  offers: [
    fill(slots.aboutUpdate, UpdatePanel),
    fill(slots.aboutUpdateSettings, UpdateSettingsOrWhereTheyAre),
  ],
};
