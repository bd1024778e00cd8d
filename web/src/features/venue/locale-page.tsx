import { type WeekStart, weekdayName, weekOrder } from "@/domain/calendar";
import { currencyMark, currencyMarkChoices } from "@/domain/currencies";
import { styledFormat, useMoneyFormat } from "@/domain/money";
import { formatMoney, type MoneyFormat } from "@/domain/money-format";
import { type CashRounding, cashRounding, roundCash } from "@/domain/pricing/rounding";
import { useSettingsDraft } from "@/domain/settings-page";
import {
  DATE_FORMATS,
  type MoneyStyle,
  TIME_FORMATS,
  type VenueLocale,
  venueLocale,
} from "@/domain/venue/locale";
import { LANGUAGES, useLanguage, useT } from "@/i18n";
import { Chip, Detail, Details, FormRow, FormSection, Input, Segmented, Select, SwitchRow } from "@/ui";

const SETTINGS = { locale: venueLocale, rounding: cashRounding };
const WEEK_STARTS: WeekStart[] = ["mon", "sat", "sun"];
const MAX_MARK_LENGTH = 32;

function roundingSteps(digits: number): number[] {
  return digits === 0 ? [5, 10, 50, 100, 500, 1000, 5000] : [5, 10, 25, 50, 100, 500, 1000];
}

/** Four bills that show where a step rounds down and where it rounds up. */
function sampleBills(digits: number, step: number): number[] {
  const below = Math.floor((25 * 10 ** digits) / step) * step;
  const half = Math.floor(step / 2);
  return [...new Set([1, half, half + 1, step - 1])].map((extra) => below + extra);
}

interface FormatsProps {
  locale: VenueLocale;
  onChange(changes: Partial<VenueLocale>): void;
}

function Formats({ locale, onChange }: FormatsProps) {
  const t = useT("tessaron.locale");
  const language = useLanguage();
  const languages = LANGUAGES.map(({ code, name }) => ({ value: code, label: name }));
  return (
    <FormSection title={t("formats")} description={t("formats_hint")}>
      <FormRow label={t("language")}>
        <Select
          className="w-56"
          options={[{ value: "", label: t("language_each_device") }, ...languages]}
          value={locale.uiLanguage ?? ""}
          onChange={(code) => onChange({ uiLanguage: code || undefined })}
        />
      </FormRow>
      <FormRow label={t("week_start")}>
        <Segmented
          options={WEEK_STARTS.map((value) => ({
            value,
            label: weekdayName(weekOrder(value)[0] ?? 0, language),
          }))}
          value={locale.weekStart}
          onChange={(weekStart) => onChange({ weekStart })}
        />
      </FormRow>
      <FormRow label={t("date_format")}>
        <Segmented
          options={DATE_FORMATS.map((value) => ({ value, label: value }))}
          value={locale.dateFormat}
          onChange={(dateFormat) => onChange({ dateFormat })}
        />
      </FormRow>
      <FormRow label={t("time_format")}>
        <Segmented
          options={TIME_FORMATS.map((value) => ({ value, label: t(`time_format_${value}`) }))}
          value={locale.timeFormat}
          onChange={(timeFormat) => onChange({ timeFormat })}
        />
      </FormRow>
    </FormSection>
  );
}

/** Each choice is labelled with what it would make of an amount. */
function MoneyWriting({ format, onChange }: { format: MoneyFormat; onChange(changes: MoneyStyle): void }) {
  const t = useT("tessaron.locale");
  const sample = Math.round(12.5 * 10 ** format.digits);
  const mark = format.mark ?? currencyMark(format.currency);

  function choice<Key extends "currencyStyle" | "symbolPosition" | "decimalSeparator">(
    key: Key,
    values: MoneyFormat[Key][],
  ) {
    return (
      <Segmented<string>
        options={values.map((value) => ({ value, label: formatMoney(sample, { ...format, [key]: value }) }))}
        value={format[key]}
        onChange={(value) => onChange({ [key]: value })}
      />
    );
  }

  return (
    <FormSection title={t("money")} description={t("money_hint")}>
      <FormRow label={t("style")}>{choice("currencyStyle", ["symbol", "code"])}</FormRow>
      {format.currencyStyle === "symbol" && (
        <FormRow label={t("mark")} hint={t("mark_hint")}>
          {currencyMarkChoices(format.currency).map((each) => (
            <Chip key={each} selected={each === mark} onClick={() => onChange({ mark: each })}>
              {each}
            </Chip>
          ))}
          <Input
            className="w-24"
            maxLength={MAX_MARK_LENGTH}
            placeholder={mark}
            value={format.mark ?? ""}
            onValueChange={(typed) => onChange({ mark: typed.trim() ? typed : undefined })}
          />
        </FormRow>
      )}
      <FormRow label={t("position")}>{choice("symbolPosition", ["before", "after"])}</FormRow>
      {format.digits > 0 && (
        <FormRow label={t("separator")}>{choice("decimalSeparator", ["dot", "comma"])}</FormRow>
      )}
      <SwitchRow
        label={t("grouping")}
        hint={formatMoney(123456700, format)}
        checked={format.digitGrouping}
        onChange={(digitGrouping) => onChange({ digitGrouping })}
      />
    </FormSection>
  );
}

function Rounding({ format, onChange }: { format: MoneyFormat; onChange(rounding: CashRounding): void }) {
  const t = useT("tessaron.locale");
  const rounding = format.cashRounding;
  const steps = [...new Set([...roundingSteps(format.digits), rounding.incrementMinor])].sort(
    (a, b) => a - b,
  );
  return (
    <FormSection>
      <SwitchRow
        label={t("rounding")}
        hint={t("rounding_hint")}
        checked={rounding.enabled}
        onChange={(enabled) => onChange({ ...rounding, enabled })}
      />
      {rounding.enabled && (
        <>
          <FormRow label={t("rounding_step")}>
            <Select
              className="w-40"
              options={steps.map((value) => ({ value, label: formatMoney(value, format) }))}
              value={rounding.incrementMinor}
              onChange={(incrementMinor) => onChange({ ...rounding, incrementMinor })}
            />
          </FormRow>
          <Details>
            {sampleBills(format.digits, rounding.incrementMinor).map((bill) => (
              <Detail key={bill} label={t("rounding_bill", { amount: formatMoney(bill, format) })}>
                {formatMoney(roundCash(bill, rounding), format)}
              </Detail>
            ))}
          </Details>
        </>
      )}
    </FormSection>
  );
}

export function LocalePage() {
  const { draft, patch } = useSettingsDraft(SETTINGS);
  const { locale, rounding } = draft;
  const editLocale = (changes: Partial<VenueLocale>) => patch({ locale: { ...locale, ...changes } });
  const format = styledFormat(useMoneyFormat(), locale.currency, rounding);

  return (
    <>
      <Formats locale={locale} onChange={editLocale} />
      <MoneyWriting
        format={format}
        onChange={(changes) => editLocale({ currency: { ...locale.currency, ...changes } })}
      />
      <Rounding format={format} onChange={(changed) => patch({ rounding: changed })} />
    </>
  );
}
