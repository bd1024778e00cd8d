// The venue's settings that the kitchen screen follows. Whatever cannot be read falls back to its default.

import { useMemo } from "react";
import { asFields, parseJson } from "@/domain/documents";
import { storedText, useSettingsStore } from "@/domain/settings";
import type { AgeThresholds } from "./board";

export const DEFAULT_THRESHOLDS: AgeThresholds = { amberMin: 8, redMin: 15 };
export const DEFAULT_LEAD_MINUTES = 15;

const positive = (value: unknown, fallback: number) =>
  typeof value === "number" && Number.isFinite(value) && value > 0 ? value : fallback;

/** A station setting, else the older key that it replaced. */
function stationText(key: string): string | undefined {
  return storedText(`stations.${key}`) ?? storedText(`kds.${key}`);
}

export function readThresholds(text: string | undefined): AgeThresholds {
  const stored = asFields(parseJson(text));
  return {
    amberMin: positive(stored.amberMin, DEFAULT_THRESHOLDS.amberMin),
    redMin: positive(stored.redMin, DEFAULT_THRESHOLDS.redMin),
  };
}

/** The prep time that automatic acceptance promises, which is also a pre-order's default start lead. */
export function readDefaultLead(text: string | undefined): number {
  const minutes = asFields(parseJson(text)).prepTimeMinutes;
  return typeof minutes === "number" && Number.isInteger(minutes) && minutes > 0
    ? minutes
    : DEFAULT_LEAD_MINUTES;
}

export function useKitchenSettings() {
  const thresholdsText = useSettingsStore(() => stationText("ageThresholds"));
  const leadText = useSettingsStore((texts) => texts.get("intake.autoAccept"));
  const thresholds = useMemo(() => readThresholds(thresholdsText), [thresholdsText]);
  return { thresholds, defaultLeadMinutes: readDefaultLead(leadText) };
}
