import { asChoice } from "./documents";
import { jsonSetting } from "./settings";

const FISCAL_PATHS = ["none", "manual", "daisy", "bank_terminal"] as const;

/** How a sale reaches the fiscal record: not at all, keyed in by hand, or through that device. */
export const fiscalPath = jsonSetting("fiscal.path", (stored) => asChoice(stored, FISCAL_PATHS) ?? "none");
