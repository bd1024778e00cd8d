// Whether a customer's ID number is as this venue expects it.

import { type HolderKind, type IdRule, nationalIdRule } from "@/domain/identity/national-ids";
import { getSetting } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";
import type { CustomerFields } from "@/native/bindings.gen";
import { customerOptions } from "./options";

export const kindOf = ({ kind }: { kind: string }): HolderKind =>
  kind === "company" ? "company" : "individual";

/** The pattern over a whole number. Nothing when it is not a pattern. */
export function wholeMatcher(pattern: string): RegExp | undefined {
  try {
    return new RegExp(`^(?:${new RegExp(pattern).source})$`);
  } catch {
    return undefined;
  }
}

/** The venue's own choice of shape describes its own country's numbers, not those of somebody from abroad. */
export function idRuleFor(kind: HolderKind, customerCountry?: string | null): IdRule | undefined {
  const shape = getSetting(customerOptions.idShapes)[kind];
  const home = getSetting(venue.country);
  if (shape.by === "none") return undefined;
  if (customerCountry && home && customerCountry !== home) return nationalIdRule(customerCountry, kind);
  if (shape.by === "country") return nationalIdRule(shape.country ?? (customerCountry || home), kind);

  const matcher = wholeMatcher(shape.pattern);
  return matcher && { hint: shape.hint ?? "", accepts: (number) => matcher.test(number.replace(/\s/g, "")) };
}

interface IdVerdict {
  hint?: string;
  /** The key of the text that says what is wrong. */
  problem?: "id_warn" | "id_required" | "id_required_shape";
  blocks: boolean;
}

export function checkIdNumber(fields: CustomerFields): IdVerdict {
  const mode = getSetting(customerOptions.idCheck);
  if (mode === "off") return { blocks: false };

  const rule = idRuleFor(kindOf(fields), fields.country);
  const hint = rule?.hint;
  const number = fields.idNumber?.trim();
  const blocks = mode === "require";
  if (!number) return { hint, blocks, problem: blocks ? "id_required" : undefined };
  if (!rule || rule.accepts(number)) return { hint, blocks: false };
  return { hint, blocks, problem: blocks ? "id_required_shape" : "id_warn" };
}
