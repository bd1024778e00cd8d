// What each country's personal, company and VAT numbers look like.

import { entityValidators, euVat, personValidators, stdnum, type Validator } from "stdnum";
import { t } from "@/i18n";

export type HolderKind = "individual" | "company";

export interface IdRule {
  /** What is expected, in a few words. */
  hint: string;
  accepts(number: string): boolean;
}

/** These replace what the library has for the country. Each has its words under `tessaron.id_shapes`. */
const OWN_SHAPES: Record<string, Partial<Record<HolderKind, RegExp>>> = {
  GE: { individual: /^\d{11}$/, company: /^(\d{9}|\d{11})$/ },
  AM: { individual: /^\d{10}$/, company: /^\d{8}$/ },
  GB: { company: /^(\d{8}|[A-Z]{2}\d{6})$/ },
};

/** The VAT prefixes that are not their country's code. */
const VAT_PREFIXES: Record<string, string> = { EL: "GR", XI: "GB" };

const compact = (number: string) => number.replace(/[\s./-]/g, "").toUpperCase();
const isVat = ({ name }: Validator) => /\bVAT\b/.test(name);

function isValid(validator: Validator, number: string): boolean {
  try {
    return validator.validate(number).isValid;
  } catch {
    // A few of them throw on what is far from their shape.
    return false;
  }
}

function anyOf(validators: Validator[] = []): IdRule | undefined {
  if (validators.length === 0) return undefined;
  const names = validators.map(({ localName, abbreviation }) =>
    abbreviation ? `${localName} (${abbreviation.trim()})` : localName,
  );
  return {
    hint: names.join(" / "),
    accepts: (number) => validators.some((validator) => isValid(validator, number)),
  };
}

/** Nothing for a country whose numbers are not known. */
export function nationalIdRule(country: string, kind: HolderKind): IdRule | undefined {
  const shape = OWN_SHAPES[country]?.[kind];
  if (shape) {
    return {
      hint: t(`tessaron.id_shapes.${country}_${kind}`),
      accepts: (number) => shape.test(compact(number)),
    };
  }
  if (kind === "individual") return anyOf(personValidators[country]);
  return anyOf(entityValidators[country]?.filter((validator) => !isVat(validator)));
}

export function countriesWithIdRule(kind: HolderKind): string[] {
  const countries = new Set([...Object.keys(stdnum), ...Object.keys(OWN_SHAPES)]);
  return [...countries].filter((country) => nationalIdRule(country, kind));
}

function vatRule(prefix: string): IdRule | undefined {
  const country = VAT_PREFIXES[prefix] ?? prefix;
  return anyOf(euVat[country] ?? Object.values(stdnum[country] ?? {}).filter(isVat));
}

/** Judged by the country of its prefix, else by `country`. Nothing when neither has a rule. */
export function isVatNumber(text: string, country = ""): boolean | undefined {
  const number = compact(text);
  const byPrefix = vatRule(number.slice(0, 2));
  if (byPrefix) return byPrefix.accepts(number) || byPrefix.accepts(number.slice(2));
  return vatRule(country)?.accepts(number);
}
