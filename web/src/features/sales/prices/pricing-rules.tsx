import { ArrowRight, Plus } from "lucide-react";
import { customerGroups } from "@/domain/customer-groups";
import { daypartName } from "@/domain/labels";
import { replaceAt } from "@/domain/lists";
import { ORDER_TYPES } from "@/domain/orders/settings";
import { type PriceList, type PricingRule, pricingBindings } from "@/domain/pricing/price-lists";
import { useSetting } from "@/domain/settings";
import { useSettingsDraft } from "@/domain/settings-page";
import { venue } from "@/domain/venue/settings";
import { useT } from "@/i18n";
import { Button, FormSection, type Option, Select } from "@/ui";
import { RowActions } from "../row-actions";

const SETTINGS = { bindings: pricingBindings };

/** The circumstances that a rule can be written for, each with the key of its name. */
const CONDITIONS = {
  orderType: "by_order_type",
  daypart: "by_daypart",
  customerKind: "by_customer",
  customerGroup: "by_customer_group",
};

type Condition = keyof typeof CONDITIONS;

const CONDITION_NAMES = Object.keys(CONDITIONS) as Condition[];

function useConditionValues(): Record<Condition, Option[]> {
  const t = useT("tessaron");
  return {
    orderType: ORDER_TYPES.map((value) => ({ value, label: t(`order_type.${value}`) })),
    daypart: useSetting(venue.dayparts).map(({ id }) => ({ value: id, label: daypartName(id) })),
    customerKind: ["individual", "company"].map((value) => ({
      value,
      label: t(`catalog.pricing_rules.kind_${value}`),
    })),
    customerGroup: useSetting(customerGroups).groups.map(({ id, name }) => ({ value: id, label: name })),
  };
}

function RuleFields({
  rule,
  lists,
  onChange,
}: {
  rule: PricingRule;
  lists: PriceList[];
  onChange(rule: PricingRule): void;
}) {
  const t = useT("tessaron.catalog.pricing_rules");
  const values = useConditionValues();
  const condition = CONDITION_NAMES.find((name) => typeof rule.when[name] === "string");

  return (
    <>
      <Select
        aria-label={t("when_label")}
        className="flex-1 basis-32"
        options={CONDITION_NAMES.map((value) => ({
          value,
          label: t(CONDITIONS[value]),
          disabled: values[value].length === 0,
        }))}
        value={condition}
        onChange={(chosen) => onChange({ ...rule, when: { [chosen]: values[chosen][0]?.value } })}
      />
      {condition && (
        <Select
          aria-label={t("value_label")}
          className="flex-1 basis-32"
          options={values[condition]}
          placeholder={t("pick_value")}
          value={rule.when[condition]}
          onChange={(value) => onChange({ ...rule, when: { ...rule.when, [condition]: value } })}
        />
      )}
      <ArrowRight className="text-fg-subtle" />
      <Select
        aria-label={t("list_label")}
        className="flex-1 basis-32"
        options={lists.map(({ id, name }) => ({ value: id, label: name }))}
        placeholder={t("pick_list")}
        value={rule.priceListId}
        onChange={(priceListId) => onChange({ ...rule, priceListId })}
      />
    </>
  );
}

/** Which orders sell from which list. `lists` are those in the venue's own currency. */
export function PricingRules({ lists }: { lists: PriceList[] }) {
  const t = useT("tessaron.catalog.pricing_rules");
  const { draft, patch } = useSettingsDraft(SETTINGS);
  const { rules } = draft.bindings;
  const setRules = (changed: PricingRule[]) => patch({ bindings: { rules: changed } });
  const [firstList] = lists;

  return (
    <FormSection title={t("title")} description={t("hint")}>
      {rules.map((rule, index) => (
        <div key={rule.id} className="flex flex-wrap items-center gap-2">
          <RuleFields
            rule={rule}
            lists={lists}
            onChange={(changed) => setRules(replaceAt(rules, index, changed))}
          />
          <RowActions rows={rules} index={index} onChange={setRules} />
        </div>
      ))}
      <div className="text-caption text-fg-muted">
        {firstList ? (
          <Button
            variant="outline"
            icon={Plus}
            className="text-body text-fg"
            onClick={() =>
              setRules([
                ...rules,
                { id: crypto.randomUUID(), when: { orderType: "delivery" }, priceListId: firstList.id },
              ])
            }
          >
            {t("add")}
          </Button>
        ) : (
          t("no_lists")
        )}
      </div>
    </FormSection>
  );
}
