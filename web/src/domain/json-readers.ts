// Stored and served documents are written by other builds and other systems: read them with suspicion.

import { type Fields, isFields } from "@/base/fields";

export { type Fields, isFields };

/** The value of a JSON text; nothing when there is no text or it does not parse. */
export function parseJson(text: string | null | undefined): unknown {
  try {
    return text ? JSON.parse(text) : undefined;
  } catch {
    return undefined;
  }
}

export function asFields(value: unknown): Fields {
  return isFields(value) ? value : {};
}

export function asList(value: unknown): unknown[] {
  return Array.isArray(value) ? value : [];
}

/** The objects of a list. */
export function asRows(value: unknown): Fields[] {
  return asList(value).filter(isFields);
}

/** The value when it is a text that is not blank. */
export function asText(value: unknown): string | undefined {
  return typeof value === "string" && value.trim() !== "" ? value : undefined;
}

/** The texts of a list that are not blank. */
export function asTexts(value: unknown): string[] {
  return asList(value).filter((entry): entry is string => asText(entry) !== undefined);
}

export function asInteger(value: unknown, min = Number.MIN_SAFE_INTEGER, max = Number.MAX_SAFE_INTEGER) {
  return typeof value === "number" && Number.isInteger(value) && value >= min && value <= max
    ? value
    : undefined;
}

export function asChoice<const Choice>(value: unknown, choices: readonly Choice[]): Choice | undefined {
  return choices.find((choice) => choice === value);
}
