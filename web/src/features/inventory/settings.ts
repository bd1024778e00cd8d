// The venue's stock settings, as the stock screens read them.

import { choiceSetting, documentSetting, switchSetting } from "@/domain/settings";
import { venueSettings } from "@/native/settings.gen";

export const inventoryOn = switchSetting(venueSettings.inventoryEnabled);
export const costingOn = switchSetting(venueSettings.costingEnabled);
export const locationsOn = switchSetting(venueSettings.locationsEnabled);
export const recipesOn = switchSetting(venueSettings.recipesEnabled);

/** Trimmed, without empty names, each name once. */
export const locationList = documentSetting(venueSettings.locationList, (stored) => [
  ...new Set(stored.map((name) => name.trim()).filter(Boolean)),
]);

/** Anything but "average" is the last delivery's price. */
export const costingPolicy = choiceSetting(venueSettings.costingPolicy);
