import { ScanBarcode, Weight } from "lucide-react";
import { type Feature, lazily } from "@/domain/feature";
import { fill } from "@/domain/offers";
import { slots } from "@/domain/slots";
import { SCALE_FIELDS, SCANNING_FIELDS } from "./settings/fields";

export const feature: Feature = {
  settingsPages: [
    {
      id: "scanning",
      group: "hardware",
      order: 30,
      icon: ScanBarcode,
      module: "scanning",
      gate: { permission: "hardware.write", role: "master" },
      component: lazily(() => import("./settings/scanning-page"), "ScanningPage"),
      fields: Object.values(SCANNING_FIELDS).flat(),
    },
    {
      id: "scale",
      group: "hardware",
      order: 40,
      icon: Weight,
      module: "scale",
      gate: { permission: "hardware.write", role: "master" },
      component: lazily(() => import("./settings/scale-page"), "ScalePage"),
      fields: SCALE_FIELDS,
    },
  ],
  offers: [
    fill(
      slots.tillScanner,
      lazily(() => import("./till/till-scanner"), "TillScanner"),
      { gate: { module: "scanning" } },
    ),
    fill(
      slots.scaleLine,
      lazily(() => import("./scale-line"), "ScaleLine"),
      { gate: { module: "scale" } },
    ),
  ],
};
