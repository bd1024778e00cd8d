import { Bike } from "lucide-react";
import { type Feature, navigation, screen } from "@/domain/feature";
import { getSetting, switchSetting } from "@/domain/settings";
import { slots } from "@/domain/slots";
import { venueSettings } from "@/native/settings.gen";
import { fillLazily, lazily } from "@/parts/lazily";
import { intakeStore, pendingCount } from "@/services/intake/intake-store";

const OnlineOrders = lazily(() => import("./online-orders"), "OnlineOrders");
const IntakeWatcher = lazily(() => import("./intake-watcher"), "IntakeWatcher");

const intakeOn = switchSetting(venueSettings.intakeEnabled);
const INTAKE_ON = { when: () => getSetting(intakeOn) } as const;

const useWaiting = () => intakeStore.use((state) => pendingCount(state.rows));

export const feature: Feature = {
  screens: [
    screen(
      "/delivery",
      OnlineOrders,
      navigation("tessaron.shell.online_orders", Bike, 70, { useAttention: useWaiting }),
      INTAKE_ON,
    ),
  ],
  background: [{ name: "intake", runs: "device", component: IntakeWatcher }],
  offers: [
    fillLazily(slots.statusGlyphs, () => import("./intake-glyph"), "IntakeGlyph", {
      gate: { role: "master", ...INTAKE_ON },
      order: 20,
    }),
  ],
};
