import { marginOf } from "@/domain/catalog/margin";
import { useModule } from "@/domain/modules";
import { useMoney } from "@/domain/money";
import { useCan } from "@/domain/session";
import { useTaxRates } from "@/domain/tax";
import { useT } from "@/i18n";
import { Button, cn, FormRow, List } from "@/ui";
import { derivedCost } from "./derived-cost";
import { amountComplaint, amountText, isNoAmount, type TabProps, typedAmount } from "./item-form";
import { useItemStock } from "./item-stock";
import { AmountBox } from "./price-table";

function MarginRow({ form, derivedMinor }: Pick<TabProps, "form"> & { derivedMinor: number | undefined }) {
  const t = useT("tessaron.catalog");
  const money = useMoney();
  const { vatPayer, rateOf } = useTaxRates();
  const { bp = 0, toGoBp = bp } = (vatPayer && rateOf(form.item.taxRate)) || {};
  const [priceMinor, typedCost] = [typedAmount(form.price), typedAmount(form.cost)];
  const costMinor = typedCost ?? derivedMinor;
  if (priceMinor === undefined || costMinor === undefined)
    return <FormRow label={t("margin_label")}>—</FormRow>;

  const { netMinor, marginMinor, percent } = marginOf(priceMinor, costMinor, bp);
  const notes = [
    t("margin_net", { amount: money(netMinor), rate: bp / 100 }),
    typedCost === undefined && t("margin_from_components"),
    toGoBp !== bp && t("margin_split_hint"),
  ];
  return (
    <FormRow label={t("margin_label")} hint={notes.filter(Boolean).join(" ")}>
      <span className={cn("font-bold tabular-nums", marginMinor < 0 && "text-status-danger-fg")}>
        {percent === undefined
          ? "—"
          : t("margin_value", { amount: money(marginMinor), pct: percent.toFixed(1) })}
      </span>
    </FormRow>
  );
}

export function CostRows({ brand, form, edit }: TabProps) {
  const t = useT("tessaron.catalog");
  const money = useMoney();
  const { vatPayer } = useTaxRates();
  const mayAccept = useCan("costing.write");
  const { ownUnit, units } = useItemStock(brand, form.item.id);
  const derived = useModule("costing") && units ? derivedCost(form.item, ownUnit, units) : undefined;
  const derivedMinor = derived && "costMinor" in derived ? derived.costMinor : undefined;

  return (
    <List>
      <FormRow
        label={t("field_cost")}
        hint={vatPayer ? t("cost_hint") : t("cost_hint_no_vat")}
        error={isNoAmount(form.cost) && amountComplaint("toast_bad_cost")}
      >
        <AmountBox text={form.cost} onChange={(cost) => edit({ cost })} />
      </FormRow>
      {derived && "missing" in derived && (
        <p className="text-caption text-fg-muted">
          {t("cost_derived_missing", { count: derived.missing.length })}
        </p>
      )}
      {derivedMinor !== undefined && (
        <FormRow label={t("cost_derived")}>
          <span className="tabular-nums">{money(derivedMinor)}</span>
          {mayAccept && typedAmount(form.cost) !== derivedMinor && (
            <Button variant="outline" size="sm" onClick={() => edit({ cost: amountText(derivedMinor) })}>
              {t("cost_derived_use")}
            </Button>
          )}
        </FormRow>
      )}
      <MarginRow form={form} derivedMinor={derivedMinor} />
    </List>
  );
}
