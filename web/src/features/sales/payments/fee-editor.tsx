import { useMoney, useMoneyFormat } from "@/domain/money";
import { type PaymentMethod, type Surcharge, surchargeFee } from "@/domain/pricing/payment-methods";
import { useT } from "@/i18n";
import { MoneyInput, PercentInput } from "@/parts/amount-inputs";
import { Field, Input, Select } from "@/ui";

const BASES = ["none", "percent", "fixed"] as const;
const GATES = ["always", "at_or_above", "below"] as const;

function withBasis(fee: Surcharge | undefined, basis: (typeof BASES)[number]): Surcharge | undefined {
  const common = { label: fee?.label, gate: fee?.gate };
  if (basis === "none") return undefined;
  return basis === "percent" ? { ...common, basis, percentBp: 0 } : { ...common, basis, amountMinor: 0 };
}

/** The fields of an option's fee, for a `FormGrid`. */
export function FeeEditor({
  method,
  onChange,
}: {
  method: PaymentMethod;
  onChange(fee: Surcharge | undefined): void;
}) {
  const t = useT("tessaron.payments.fee");
  const money = useMoney();
  const sampleBill = 50 * 10 ** useMoneyFormat().digits;
  const fee = method.surcharge;
  const gate = fee?.gate;
  const example = { bill: money(sampleBill), fee: money(surchargeFee(method, sampleBill, sampleBill)) };

  return (
    <>
      <Field label={t("title")} hint={fee && t("example", example)}>
        <div className="flex gap-2">
          <Select
            options={BASES.map((value) => ({ value, label: t(`basis_${value}`) }))}
            value={fee?.basis ?? "none"}
            onChange={(basis) => onChange(withBasis(fee, basis))}
          />
          {fee?.basis === "percent" && (
            <PercentInput
              aria-label={t("rate")}
              className="w-32 shrink-0"
              value={fee.percentBp || undefined}
              onChange={(percentBp = 0) => onChange({ ...fee, percentBp })}
            />
          )}
          {fee?.basis === "fixed" && (
            <MoneyInput
              aria-label={t("amount")}
              className="w-32 shrink-0"
              value={fee.amountMinor || undefined}
              onChange={(amountMinor = 0) => onChange({ ...fee, amountMinor })}
            />
          )}
        </div>
      </Field>
      {fee && (
        <>
          <Field label={t("gate")}>
            <div className="flex gap-2">
              <Select
                options={GATES.map((value) => ({ value, label: t(`gate_${value}`) }))}
                value={gate?.direction ?? "always"}
                onChange={(direction) =>
                  onChange({
                    ...fee,
                    gate:
                      direction === "always" ? undefined : { direction, totalMinor: gate?.totalMinor ?? 0 },
                  })
                }
              />
              {gate && (
                <MoneyInput
                  aria-label={t("gate_total")}
                  className="w-32 shrink-0"
                  value={gate.totalMinor || undefined}
                  onChange={(totalMinor = 0) => onChange({ ...fee, gate: { ...gate, totalMinor } })}
                />
              )}
            </div>
          </Field>
          <Field label={t("label")}>
            <Input
              placeholder={t("default_label", { name: method.label })}
              value={fee.label ?? ""}
              onValueChange={(label) => onChange({ ...fee, label: label.trim() ? label : undefined })}
            />
          </Field>
        </>
      )}
    </>
  );
}
