import { useMemo } from "react";
import { countryOptions } from "@/domain/countries";
import { customerGroups } from "@/domain/customer-groups";
import { useDates } from "@/domain/dates";
import { isVatNumber } from "@/domain/identity/national-ids";
import { useSetting } from "@/domain/settings";
import { useLanguage, useT } from "@/i18n";
import { type CustomerFields, textLimits } from "@/native/bindings.gen";
import { Combobox, DateInput, Field, FormGrid, Input, type InputProps, Select, TONE_TEXT } from "@/ui";
import { checkIdNumber } from "../id-check";
import { isEmailAddress } from "../quick-add";
import { birthDateProblem, type FieldName, fieldLabel, fieldNames } from "./fields";

interface CustomerFormProps {
  fields: CustomerFields;
  onChange(fields: CustomerFields): void;
}

export function CustomerForm({ fields, onChange }: CustomerFormProps) {
  const t = useT("tessaron.customers");
  const warning = (text: string) => <span className={TONE_TEXT.warn}>{text}</span>;
  const { datePattern, wallClock } = useDates();

  function remarks(name: FieldName) {
    if (name === "email") {
      const email = fields.email?.trim();
      return { hint: email && !isEmailAddress(email) && warning(t("email_warn")) };
    }
    if (name === "birthDate") {
      const problem = birthDateProblem(fields, wallClock().date);
      return { error: problem && t(problem, { pattern: datePattern }) };
    }
    if (name === "vatNumber") {
      const wrong = fields.vatNumber?.trim() && isVatNumber(fields.vatNumber, fields.country ?? "") === false;
      return { hint: wrong && warning(t("vat_number_warn")) };
    }
    if (name !== "idNumber") return {};
    const { hint, problem, blocks } = checkIdNumber(fields);
    if (!problem || blocks) return { hint, error: problem && t(problem) };
    return { hint: warning([t(problem), hint].filter(Boolean).join(" ")) };
  }

  return (
    <FormGrid className="gap-y-3 lg:grid-cols-3">
      {fieldNames(fields).map((name) => (
        <Field key={name} label={fieldLabel(name, fields)} {...remarks(name)}>
          <Control
            name={name}
            value={fields[name] ?? ""}
            onChange={(value) => onChange({ ...fields, [name]: value })}
          />
        </Field>
      ))}
    </FormGrid>
  );
}

const KEYBOARDS: Partial<Record<FieldName, InputProps["inputMode"]>> = {
  phone: "tel",
  contactPhone: "tel",
  email: "email",
};

interface ControlProps {
  value: string;
  onChange(value: string): void;
}

function Control({ name, ...control }: ControlProps & { name: FieldName }) {
  const text = { value: control.value, onValueChange: control.onChange };
  switch (name) {
    case "country":
      return <CountryChoice {...control} />;
    case "groupId":
      return <GroupChoice {...control} />;
    case "vatTreatment":
      return <VatChoice {...control} />;
    case "birthDate":
      return <DateInput {...control} />;
    default:
      return <Input limit={textLimits.commandText} inputMode={KEYBOARDS[name]} {...text} />;
  }
}

function CountryChoice(control: ControlProps) {
  const language = useLanguage();
  const countries = useMemo(() => countryOptions(language), [language]);
  return <Combobox options={countries} {...control} />;
}

function GroupChoice(control: ControlProps) {
  const t = useT("tessaron.customers");
  const groups = useSetting(customerGroups).groups.map(({ id, name }) => ({ value: id, label: name }));
  return (
    <Select
      options={[{ value: "", label: t("no_group") }, ...groups]}
      placeholder={t("removed_group")}
      {...control}
    />
  );
}

function VatChoice({ value, onChange }: ControlProps) {
  const t = useT("tessaron.customers");
  const options = ["standard", "exempt"].map((treatment) => ({
    value: treatment,
    label: t(`vat_${treatment}`),
  }));
  return <Select options={options} value={value || "standard"} onChange={onChange} />;
}
