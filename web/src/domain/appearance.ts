import { defineSetting, textSetting } from "./settings";

export const appearance = {
  skin: textSetting("appearance.skin"),
  /** The document of a skin that the back office serves. */
  skinDocument: textSetting("appearance.skinDocument"),
  /** Whether guest screens and receipts say "Powered by". */
  signature: defineSetting(
    "appearance.signature",
    (text) => text !== "off",
    (shown) => (shown ? "" : "off"),
  ),
};
