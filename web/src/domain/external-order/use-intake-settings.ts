// The venue's intake settings as the screens follow them, read the same way wherever an order is shown.

import { useMemo } from "react";
import { venueSettings } from "@/native/settings.gen";
import { documentSetting, useStoredText } from "../settings";
import { type AcceptWindow, readAcceptWindow } from "./intake-config";

/** By the bridge's venue, then by platform: whether a listing is a "store" or a "restaurant". */
export const publishedListingTypes = documentSetting(venueSettings.intakeListingTypes, (types) => types);

/** How long the venue gives itself to answer a platform's order, by default and by platform. */
export function useAcceptWindow(): AcceptWindow {
  const defaultText = useStoredText(venueSettings.intakeAcceptWindowMinutes);
  const byPlatformText = useStoredText(venueSettings.intakeAcceptWindowByPlatform);
  return useMemo(() => readAcceptWindow(defaultText, byPlatformText), [defaultText, byPlatformText]);
}
