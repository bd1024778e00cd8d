import { asInteger } from "@/domain/json-readers";
import { measureOf, priceUnit, unitSymbol } from "@/domain/measures";
import { UNIT_GROUPS, useOfferedUnits } from "@/domain/offered-measures";
import { useCan } from "@/domain/session";
import { type TaxRate, useTaxRates } from "@/domain/tax";
import { useT } from "@/i18n";
import { Field, FormRow, FormSection, List, optionsOf, Select, SwitchRow } from "@/ui";
import { RequiredNumber } from "../options/required-number";
import { PROMOTION_TAGS } from "./badges";
import { CostRows } from "./cost-rows";
import type { TabProps } from "./item-form";
import { PriceTable } from "./price-table";
import { WordChips } from "./word-chips";

const PROMOTION_PERCENTS = [5, 10, 15, 20, 25, 30, 35, 40, 45, 50];

function SoldBy({ form: { item }, patch }: TabProps) {
  const t = useT("tessaron.catalog");
  const measure = measureOf(item);
  const offered = [...useOfferedUnits(), measure];
  const { count: _, ...measured } = UNIT_GROUPS;
  const options = Object.entries(measured).flatMap(([group, units]) =>
    units
      .filter((unit) => offered.includes(unit))
      .map((unit) => ({ value: unit, label: `${t(`sold_by_group_${group}`)} · ${unitSymbol(unit)}` })),
  );

  return (
    <List>
      <FormRow
        label={t("sold_by_label")}
        hint={
          measure ? t("sold_by_price_per", { unit: priceUnit(measure, item.priceBasis) }) : t("sold_by_hint")
        }
      >
        <Select
          className="w-52"
          options={[{ value: "", label: t("sold_by_piece") }, ...options]}
          value={measure ?? ""}
          onChange={(soldBy) => patch(soldBy ? { soldBy } : { soldBy: undefined, priceBasis: undefined })}
        />
      </FormRow>
      {measure && (
        <FormRow label={t("price_basis_label")} hint={t("price_basis_hint")}>
          <RequiredNumber
            className="w-32 text-end tabular-nums"
            suffix={unitSymbol(measure)}
            text={String(item.priceBasis ?? 1)}
            parse={(typed) => asInteger(Number(typed || 1), 1)}
            onChange={(basis) => patch({ priceBasis: asInteger(basis, 2) })}
          />
        </FormRow>
      )}
    </List>
  );
}

function Tax({ form: { item }, patch }: TabProps) {
  const t = useT("tessaron.catalog");
  const { rates, defaultId, vatPayer, rateOf } = useTaxRates();
  const usual = rateOf(undefined);
  const isGone = item.taxRate !== undefined && !rateOf(item.taxRate);
  const chosen = item.taxRate === defaultId && !isGone ? undefined : item.taxRate;

  const written = ({ bp, toGoBp = bp }: TaxRate) =>
    toGoBp === bp ? `${bp / 100}%` : t("tax_rate_split", { here: bp / 100, toGo: toGoBp / 100 });
  const usualLabel = usual
    ? t("tax_venue_default_described", { name: usual.name, rate: written(usual) })
    : t("tax_venue_default");
  const others = rates
    .filter(({ id }) => id !== defaultId)
    .map((rate) => ({ value: rate.id, label: `${rate.name} — ${written(rate)}` }));

  return (
    <FormSection title={t("section_tax")} description={!vatPayer && t("tax_not_registered")}>
      <Field
        label={t("field_tax_rate")}
        hint={t("tax_rate_hint")}
        error={isGone && t("tax_rate_gone", { rate: item.taxRate })}
      >
        <Select
          options={[{ value: "", label: usualLabel }, ...others]}
          value={chosen ?? ""}
          onChange={(taxRate) => patch({ taxRate: taxRate || undefined })}
        />
      </Field>
    </FormSection>
  );
}

function Promotions({ form: { item }, patch }: TabProps) {
  const t = useT("tessaron.catalog");
  const percents = optionsOf(PROMOTION_PERCENTS, (percent) => t("promotion_percent", { percent }));
  return (
    <FormSection title={t("section_promotion")}>
      <FormRow label={t("field_promotion")} hint={t("promotion_mark_hint")}>
        <Select
          className="w-52"
          options={[{ value: 0, label: t("promotion_none") }, ...percents]}
          value={item.promotionPercent ?? 0}
          onChange={(percent) => patch({ promotionPercent: percent || undefined, noDiscounts: undefined })}
        />
      </FormRow>
      <SwitchRow
        label={t("no_discounts")}
        hint={t("no_discounts_hint")}
        disabled={item.promotionPercent !== undefined}
        checked={item.noDiscounts ?? false}
        onChange={(on) => patch({ noDiscounts: on || undefined })}
      />
      <Field label={t("promotion_flags")} hint={t("promotion_flags_hint")}>
        <WordChips
          choices={PROMOTION_TAGS.map((word) => ({ word, label: t(`label_${word}`) }))}
          words={item.tags}
          onChange={(tags) => patch({ tags })}
        />
      </Field>
    </FormSection>
  );
}

export function PricingTab(props: TabProps) {
  const seesCost = useCan("catalog.cost");
  return (
    <>
      <PriceTable {...props} />
      <SoldBy {...props} />
      {seesCost && <CostRows {...props} />}
      <Tax {...props} />
      {props.shows("promotion") && <Promotions {...props} />}
    </>
  );
}
