import { ScanBarcode, Weight } from "lucide-react";
import { type Feature, lazily, onMaster, settingsPage } from "@/domain/feature";
import { fill } from "@/domain/offers";
import { slots } from "@/domain/slots";
import { SCALE_FIELDS, SCANNING_FIELDS } from "./settings/fields";

const ScanningPage = lazily(() => import("./settings/scanning-page"), "ScanningPage");
const ScalePage = lazily(() => import("./settings/scale-page"), "ScalePage");
const gate = onMaster("hardware.write");

export const feature: Feature = {
  settingsPages: [
    settingsPage("scanning", "hardware", 30, ScanBarcode, ScanningPage, {
      module: "scanning",
      gate,
      fields: Object.values(SCANNING_FIELDS).flat(),
    }),
    settingsPage("scale", "hardware", 40, Weight, ScalePage, { module: "scale", gate, fields: SCALE_FIELDS }),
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
