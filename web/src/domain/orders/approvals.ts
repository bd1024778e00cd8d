// From which amounts a second person has to agree, and how long a return is in time.

import type { IntegerSetting } from "@/native/settings";
import { venueSettings } from "@/native/settings.gen";
import { declaredSetting, defineSetting, integerSetting } from "../settings";

/** In minor units: `undefined` is never, 0 is always. The screens take a negative threshold for none. */
function threshold(setting: IntegerSetting<undefined>) {
  const stored = declaredSetting(setting);
  return defineSetting(
    setting,
    (text) => {
      const minor = stored.parse(text);
      return minor !== undefined && minor >= 0 ? minor : undefined;
    },
    stored.print,
  );
}

export const approvalThresholds = {
  void: threshold(venueSettings.voidThresholdMinor),
  comp: threshold(venueSettings.compThresholdMinor),
  discount: threshold(venueSettings.discountThresholdMinor),
};

export const voidFiredAlways = declaredSetting(venueSettings.voidFiredAlways);

export const returnWindowDays = integerSetting(venueSettings.returnsWindowDays);
