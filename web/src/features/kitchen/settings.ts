// The venue's settings that the kitchen screen follows. Whatever cannot be read falls back to its default.

import { documentSetting, useSetting } from "@/domain/settings";
import { useAgeThresholds } from "@/domain/stations";
import { venueSettings } from "@/native/settings.gen";

const DEFAULT_LEAD_MINUTES = 15;

/** The prep time that automatic acceptance promises, which is also a pre-order's default start lead. */
const defaultLead = documentSetting(venueSettings.intakeAutoAccept, ({ prepTimeMinutes }) =>
  prepTimeMinutes && prepTimeMinutes > 0 ? prepTimeMinutes : DEFAULT_LEAD_MINUTES,
);

export const intakeChimes = documentSetting(venueSettings.intakeChimes, (chimes) => chimes);

export const readDefaultLead = (text: string | undefined) => defaultLead.parse(text);

export function useKitchenSettings() {
  const thresholds = useAgeThresholds();
  return { thresholds, defaultLeadMinutes: useSetting(defaultLead) };
}
