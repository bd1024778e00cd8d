import { venueSettings } from "@/native/settings.gen";
import { asChoice } from "./json-readers";
import { documentSetting } from "./settings";

const FISCAL_PATHS = ["none", "manual", "daisy", "bank_terminal"] as const;

/** How a sale reaches the fiscal record: not at all, keyed in by hand, or through that device. */
export const fiscalPath = documentSetting(
  venueSettings.fiscalPath,
  (stored) => asChoice(stored, FISCAL_PATHS) ?? "none",
);
