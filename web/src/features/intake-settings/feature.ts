import { Bike } from "lucide-react";
import { type Feature, settingsPage } from "@/domain/feature";
import { lazily } from "@/parts/lazily";

const IntakePage = lazily(() => import("./intake-page"), "IntakePage");

export const feature: Feature = {
  settingsPages: [
    // On every device, for the venue's settings; only the master connects, since the credential lives there.
    settingsPage("delivery", "connections", 30, Bike, IntakePage, {
      gate: { permission: "intake.write" },
      layout: "wide",
      fields: ["connect", "receiving_title", "window_title", "handover_title", "chimes_title"].map((key) => ({
        labelKey: `tessaron.intake_settings.${key}`,
      })),
    }),
  ],
};
