// How this venue keeps its customers.

import type { HolderKind } from "@/domain/identity/national-ids";
import { choiceSetting, documentSetting, getSetting, storedText, switchSetting } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";
import type { IdShape as StoredShape } from "@/native/bindings.gen";
import type { Kept } from "@/native/settings";
import { venueSettings } from "@/native/settings.gen";

export const KINDS = venueSettings.customerDefaultKind.choices satisfies readonly HolderKind[];
export const ID_CHECKS = venueSettings.customerIdCheck.choices;

/** Without a `country`, the shape is that of the customer's own. */
export type IdShape =
  { by: "none" } | { by: "country"; country?: string } | { by: "custom"; pattern: string; hint?: string };

function shapeOf({ by, country, pattern, hint }: Kept<StoredShape> = {}): IdShape {
  if (by === "none") return { by };
  if (by === "custom" && pattern?.trim()) return { by, pattern, hint: hint?.trim() ? hint : undefined };
  return {
    by: "country",
    country: country?.toUpperCase().match(/^[A-Z]{2}$/)?.[0],
  };
}

export const customerOptions = {
  enabled: switchSetting(venueSettings.customersEnabled),
  secondName: switchSetting(venueSettings.customerSecondName),
  defaultKind: choiceSetting(venueSettings.customerDefaultKind),
  idCheck: choiceSetting(venueSettings.customerIdCheck),
  idShapes: documentSetting(venueSettings.customerIdShape, ({ individual, company }) => ({
    individual: shapeOf(individual ?? undefined),
    company: shapeOf(company ?? undefined),
  })),
};

/** Until the venue says, it is asked in Georgia, whose registries keep a name in two scripts. */
export function asksSecondName(): boolean {
  const { secondName } = customerOptions;
  return storedText(secondName) ? getSetting(secondName) : getSetting(venue.country) === "GE";
}
