// How this venue keeps its customers.

import { asFields, asText } from "@/domain/documents";
import type { HolderKind } from "@/domain/identity/national-ids";
import { choiceSetting, getSetting, jsonSetting, storedText, switchSetting } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";

export const KINDS = ["individual", "company"] as const satisfies HolderKind[];
export const ID_CHECKS = ["off", "warn", "require"] as const;

/** Without a `country`, the shape is that of the customer's own. */
export type IdShape =
  { by: "none" } | { by: "country"; country?: string } | { by: "custom"; pattern: string; hint?: string };

function readShape(stored: unknown): IdShape {
  const { by, country, pattern, hint } = asFields(stored);
  if (by === "none") return { by };
  if (by === "custom" && asText(pattern)) return { by, pattern: String(pattern), hint: asText(hint) };
  return {
    by: "country",
    country: asText(country)
      ?.toUpperCase()
      .match(/^[A-Z]{2}$/)?.[0],
  };
}

export const customerOptions = {
  enabled: switchSetting("customers.enabled"),
  secondName: switchSetting("customers.secondName"),
  defaultKind: choiceSetting("customers.defaultKind", KINDS, "individual"),
  idCheck: choiceSetting("customers.idCheck", ID_CHECKS, "warn"),
  idShapes: jsonSetting("customers.idShape", (stored) => ({
    individual: readShape(asFields(stored).individual),
    company: readShape(asFields(stored).company),
  })),
};

/** Until the venue says, it is asked in Georgia, whose registries keep a name in two scripts. */
export function asksSecondName(): boolean {
  const { secondName } = customerOptions;
  return storedText(secondName.key) ? getSetting(secondName) : getSetting(venue.country) === "GE";
}
