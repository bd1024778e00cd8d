// The venue's purchasing and supply settings, as these screens read them.

import { ruledSetting, switchSetting } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";
import { venueSettings } from "@/native/settings.gen";

export const purchasingOn = switchSetting(venueSettings.purchasingEnabled);
export const supplyOn = switchSetting(venueSettings.supplyEnabled);
/** Trimmed. */
export const supplyCity = ruledSetting(venueSettings.supplyCity, (text = "") => text.trim());
/** Trimmed and upper-cased; empty when the venue has not said. */
export const venueCountry = venue.country;
