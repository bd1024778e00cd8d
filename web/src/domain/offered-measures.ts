// Which units of measure a venue wants to be offered.

import { venueSettings } from "@/native/settings.gen";
import { documentSetting, useSetting } from "./settings";
import { venue } from "./venue/settings";

export const UNIT_GROUPS = {
  weight: ["kg", "g", "jin", "lb", "oz"],
  volume: ["l", "ml", "floz", "gal"],
  length: ["m", "cm", "ft", "yd"],
  area: ["sqm", "sqft"],
  time: ["min", "h", "day"],
  count: ["pc", "pack", "box", "bottle", "can", "bag", "portion"],
};

/** Every unit, in the order in which they are listed and stored. */
export const UNITS = [...new Set(["pc", ...Object.values(UNIT_GROUPS).flat()])];

const REGIONAL_UNITS = [
  { countries: ["US", "LR", "MM"], units: ["lb", "oz", "floz", "gal", "ft", "yd", "sqft"] },
  { countries: ["CN", "HK", "MO", "TW"], units: ["jin"] },
];

/** Nothing until the venue has chosen. */
export const chosenUnits = documentSetting(venueSettings.catalogMeasures, (stored, isStored) =>
  isStored ? UNITS.filter((unit) => stored.includes(unit)) : undefined,
);

export function useOfferedUnits(): string[] {
  const country = useSetting(venue.country);
  const foreign = REGIONAL_UNITS.flatMap(({ countries, units }) =>
    countries.includes(country) ? [] : units,
  );
  return useSetting(chosenUnits) ?? UNITS.filter((unit) => !foreign.includes(unit));
}
