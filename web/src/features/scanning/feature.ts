import { ScanBarcode, Weight } from "lucide-react";
import { type Feature, masterPage } from "@/domain/feature";
import { fill } from "@/domain/offers";
import { slots } from "@/domain/slots";
import { fillLazily, lazily } from "@/parts/lazily";
import { SCALE_FIELDS, SCANNING_FIELDS } from "./settings/fields";
import { TillScanner } from "./till/listening-till";

const ScanningPage = lazily(() => import("./settings/scanning-page"), "ScanningPage");
const ScalePage = lazily(() => import("./settings/scale-page"), "ScalePage");

export const feature: Feature = {
  settingsPages: [
    masterPage("scanning", "hardware", 30, ScanBarcode, ScanningPage, "hardware.write", {
      module: "scanning",
      fields: Object.values(SCANNING_FIELDS).flat(),
    }),
    masterPage("scale", "hardware", 40, Weight, ScalePage, "hardware.write", {
      module: "scale",
      fields: SCALE_FIELDS,
    }),
  ],
  offers: [
    // Drawn with the till, so that it hears a scan from the start; what the scan does loads after.
    fill(slots.tillScanner, TillScanner, { gate: { module: "scanning" } }),
    fillLazily(slots.scaleLine, () => import("./scale-line"), "ScaleLine", { gate: { module: "scale" } }),
  ],
};
