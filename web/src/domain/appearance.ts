import { venueSettings } from "@/native/settings.gen";
import { defineSetting, textSetting } from "./settings";

export const appearance = {
  skin: textSetting(venueSettings.skin),
  /** The document of a skin that the back office serves. */
  skinDocument: textSetting(venueSettings.skinDocument),
  /** Whether guest screens and receipts say "Powered by". */
  signature: defineSetting(
    venueSettings.signature,
    (text) => text !== "off",
    (shown) => (shown ? "" : "off"),
  ),
};
