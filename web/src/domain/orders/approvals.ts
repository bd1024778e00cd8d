// From which amounts a second person has to agree, and how long a return is in time.

import { defineSetting, integerSetting } from "../settings";

/** In minor units: `undefined` is never, 0 is always. */
const threshold = (act: string) =>
  integerSetting(`approvals.${act}ThresholdMinor`, { fallback: undefined, min: 0 });

export const approvalThresholds = {
  void: threshold("void"),
  comp: threshold("comp"),
  discount: threshold("discount"),
};

export const voidFiredAlways = defineSetting(
  "approvals.voidFiredAlways",
  (text) => Boolean(text) && text !== "false",
  String,
);

export const returnWindowDays = integerSetting("returns.windowDays", { fallback: 30, min: 1 });
