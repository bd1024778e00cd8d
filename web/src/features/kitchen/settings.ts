// The venue's settings that the kitchen screen follows. Whatever cannot be read falls back to its default.

import { asFields, parseJson } from "@/domain/documents";
import { useSettingsStore } from "@/domain/settings";
import { useAgeThresholds } from "@/domain/stations";

export const DEFAULT_LEAD_MINUTES = 15;

/** The prep time that automatic acceptance promises, which is also a pre-order's default start lead. */
export function readDefaultLead(text: string | undefined): number {
  const minutes = asFields(parseJson(text)).prepTimeMinutes;
  return typeof minutes === "number" && Number.isInteger(minutes) && minutes > 0
    ? minutes
    : DEFAULT_LEAD_MINUTES;
}

export function useKitchenSettings() {
  const thresholds = useAgeThresholds();
  const leadText = useSettingsStore((texts) => texts.get("intake.autoAccept"));
  return { thresholds, defaultLeadMinutes: readDefaultLead(leadText) };
}
