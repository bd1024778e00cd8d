// A search that finds nobody can start a new customer, by what its text looks like.

import { type HolderKind, isVatNumber } from "@/domain/identity/national-ids";
import type { CustomerFields } from "@/native/bindings.gen";
import { idRuleFor } from "./id-check";
import { KINDS } from "./options";

export interface QuickAdd {
  /** What the text is taken for. */
  as: "email" | "individual_id" | "company_id" | "vat" | "phone" | "name";
  seed: Partial<CustomerFields>;
}

const digitCount = (text: string) => text.replace(/\D/g, "").length;

function isIdNumber(text: string, kind: HolderKind): boolean {
  const rule = idRuleFor(kind);
  if (rule) return rule.accepts(text);
  const hasMiddleWord = /\s\p{L}+\s/u.test(text);
  return /^[\p{L}\d][\p{L}\d ./-]{2,30}$/u.test(text) && !hasMiddleWord && digitCount(text) > 0;
}

function isPrefixedVatNumber(text: string): boolean {
  return /^[a-z]{2}[a-z\d .-]{2,}$/i.test(text) && digitCount(text) > 0 && isVatNumber(text) === true;
}

function isPhone(text: string): boolean {
  return /^\+?[\d ().-]{5,20}$/.test(text) && digitCount(text) >= 6 && digitCount(text) <= 15;
}

/** Text before one at sign, and a domain with a dot after it, with no spaces anywhere. */
export const isEmailAddress = (text: string) => /^[^\s@]+@[^\s@]+\.[^\s@]+$/.test(text);

/** Nine digits may be a phone as well as an ID number, so there can be several. */
export function quickAdds(text: string): QuickAdd[] {
  if (isEmailAddress(text)) return [{ as: "email", seed: { email: text } }];
  if (/\p{L}/u.test(text) && digitCount(text) === 0) return [{ as: "name", seed: { displayName: text } }];

  const offers = KINDS.filter((kind) => isIdNumber(text, kind)).map(
    (kind): QuickAdd => ({ as: `${kind}_id`, seed: { kind, idNumber: text } }),
  );
  if (isPrefixedVatNumber(text)) offers.push({ as: "vat", seed: { kind: "company", vatNumber: text } });
  if (isPhone(text)) offers.push({ as: "phone", seed: { phone: text } });
  return offers;
}
