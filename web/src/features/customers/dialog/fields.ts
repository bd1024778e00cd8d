// What is asked of each kind of customer.

import { isCalendarDate } from "@/domain/calendar";
import { t } from "@/i18n";
import type { CustomerFields } from "@/native/bindings.gen";
import { kindOf } from "../id-check";
import { asksSecondName } from "../options";

export type FieldName = Exclude<keyof CustomerFields, "kind" | "vatPayer">;

const FIELDS_BY_KIND = {
  individual: [
    "displayName",
    "phone",
    "birthDate",
    "country",
    "groupId",
    "idNumber",
    "legalName",
    "legalNameIntl",
    "email",
    "address",
    "note",
    "vatTreatment",
  ],
  company: [
    "country",
    "groupId",
    "idNumber",
    "vatNumber",
    "displayName",
    "legalName",
    "legalNameIntl",
    "phone",
    "email",
    "address",
    "contactPerson",
    "contactPhone",
    "note",
  ],
} satisfies Record<string, FieldName[]>;

/** In the order of the form. */
export function fieldNames(fields: CustomerFields): FieldName[] {
  const names: FieldName[] = FIELDS_BY_KIND[kindOf(fields)];
  return names.filter((name) => name !== "legalNameIntl" || asksSecondName());
}

export function fieldLabel(name: FieldName, { kind }: CustomerFields): string {
  if (name === "address" && kind === "company") return t("tessaron.customers.field.registeredAddress");
  return t(`tessaron.customers.field.${name}`);
}

/** As the engine is sent them: trimmed, and without whatever is blank or the default. */
export function tidied(fields: CustomerFields): CustomerFields {
  const texts = Object.entries(fields).map(([name, text]) => [name, text?.trim()]);
  const given = texts.filter(([name, text]) => (name === "vatTreatment" ? text === "exempt" : text));
  return Object.fromEntries(given);
}

/** Without what was typed for the other kind before the kind was changed. */
export function ofItsKind(fields: CustomerFields): CustomerFields {
  const { kind, displayName } = fields;
  return { ...Object.fromEntries(fieldNames(fields).map((name) => [name, fields[name]])), kind, displayName };
}

/** The key of what is wrong with the date of birth, which keeps the customer from being saved. */
export function birthDateProblem({ birthDate }: CustomerFields, today: string) {
  if (!birthDate?.trim()) return undefined;
  if (!isCalendarDate(birthDate)) return "birth_date_invalid";
  return birthDate > today ? "birth_date_future" : undefined;
}
