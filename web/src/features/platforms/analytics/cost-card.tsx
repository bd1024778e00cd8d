import { Plus, Trash2 } from "lucide-react";
import { useState } from "react";
import { fieldOf } from "@/domain/binding";
import { splitListingKey } from "@/domain/external-order/intake-config";
import { platformLabel } from "@/domain/external-order/platform-label";
import { useMoney } from "@/domain/money";
import { useSetting } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";
import { useT } from "@/i18n";
import type { PlatformOrderRow } from "@/native/bindings.gen";
import { MoneyInput } from "@/parts/amount-inputs";
import { useListings } from "@/services/intake/listing-rows";
import { Button, confirm, DateField, Field, Input, Modal, RadioCards, Select, toast } from "@/ui";
import { AnalyticsCard, Basis, type PlatformLine, PlatformTable, type RangeRows } from "./cards";
import { listingKeyOf, platformCosts } from "./figures";
import {
  type CommissionTerms,
  commissionTerms,
  percentToBp,
  rewriteSetting,
  TERM_BASES,
  type TermBase,
  withTerms,
} from "./terms";

function useCommissionTerms() {
  return useSetting(commissionTerms);
}

/** Rewrites one listing's terms over a fresh read of the whole document. */
function saveTerms(listingKey: string, list: readonly CommissionTerms[]) {
  return rewriteSetting(commissionTerms, (all) => withTerms(all, listingKey, list));
}

const bpText = (bp: number) => String(bp / 100);

/** The listings staff may give terms: those known, those seen in the range's offers, and those with terms. */
function useTermListings(rows: readonly PlatformOrderRow[], terms: Record<string, CommissionTerms[]>) {
  const { rows: listings } = useListings();
  const options = new Map<string, string>();
  for (const row of listings) options.set(row.key, `${platformLabel(row.platform)} · ${row.name}`);
  const labelOf = (key: string) => {
    const { bridgeVenueId, platform } = splitListingKey(key) ?? { bridgeVenueId: key, platform: "" };
    return `${platformLabel(platform)} · ${bridgeVenueId}`;
  };
  for (const row of rows) {
    const key = listingKeyOf(row);
    if (key && !options.has(key)) options.set(key, labelOf(key));
  }
  for (const key of Object.keys(terms)) if (!options.has(key)) options.set(key, labelOf(key));
  return [...options].map(([value, label]) => ({ value, label }));
}

/** A percentage as typed, "15" or "12.5", said to be no percentage when `bad`. */
function PercentField({
  label,
  hint,
  bad,
  value,
  onChange,
}: {
  label: string;
  hint?: string;
  bad: boolean;
  value: string;
  onChange(value: string): void;
}) {
  const t = useT("tessaron.delivery_analytics");
  return (
    <Field label={label} hint={hint} error={bad ? t("bad_percent") : undefined}>
      <Input inputMode="decimal" value={value} onValueChange={onChange} />
    </Field>
  );
}

interface TermsDialogProps extends RangeRows {
  rangeFrom: string;
  onClose(): void;
}

function TermsDialog({ rows, rangeFrom, onClose }: TermsDialogProps) {
  const t = useT("tessaron.delivery_analytics");
  const money = useMoney();
  const terms = useCommissionTerms();
  const options = useTermListings(rows, terms);
  const [listing, setListing] = useState(options[0]?.value ?? "");
  const [adding, setAdding] = useState(false);
  const [draft, setDraft] = useState({
    from: rangeFrom,
    rate: "",
    base: "basketBeforeCampaigns" as TermBase,
    vat: "",
    pickup: "",
    note: "",
  });
  const patch = (changes: Partial<typeof draft>) => setDraft({ ...draft, ...changes });
  const [fee, setFee] = useState<number>();
  const [tried, setTried] = useState(false);
  const [busy, setBusy] = useState(false);
  const list = terms[listing] ?? [];
  const rate = percentToBp(draft.rate);
  const vat = draft.vat.trim() === "" ? 0 : percentToBp(draft.vat);
  const pickup = draft.pickup.trim() === "" ? undefined : percentToBp(draft.pickup);
  const pickupBad = draft.pickup.trim() !== "" && pickup === undefined;
  const feeBad = fee !== undefined && fee < 0;
  const valid =
    rate !== undefined && vat !== undefined && !pickupBad && !feeBad && draft.from !== "" && listing !== "";

  async function write(next: CommissionTerms[]) {
    setBusy(true);
    try {
      await saveTerms(listing, next);
      return true;
    } catch {
      toast.error(t("save_failed"));
      return false;
    } finally {
      setBusy(false);
    }
  }

  async function add() {
    setTried(true);
    if (!valid || rate === undefined || vat === undefined) return;
    const entry: CommissionTerms = {
      from: draft.from,
      rateBp: rate,
      base: draft.base,
      vatOnCommissionBp: vat,
      perOrderMinor: fee ?? 0,
      ...(pickup !== undefined && { pickupRateBp: pickup }),
      ...(draft.note.trim() && { note: draft.note.trim() }),
    };
    if (await write([...list.filter((each) => each.from !== entry.from), entry])) {
      setAdding(false);
      setTried(false);
    }
  }

  return (
    <Modal
      size="lg"
      title={t("terms_title")}
      onClose={onClose}
      footer={
        adding ? (
          <>
            <Button variant="outline" onClick={() => setAdding(false)}>
              {t("cancel")}
            </Button>
            <Button busy={busy} onClick={() => void add()}>
              {t("save")}
            </Button>
          </>
        ) : (
          <>
            <Button variant="outline" onClick={onClose}>
              {t("close")}
            </Button>
            <Button icon={Plus} disabled={listing === ""} onClick={() => setAdding(true)}>
              {t("add_terms")}
            </Button>
          </>
        )
      }
    >
      <Field label={t("listing")}>
        <Select options={options} value={listing} onChange={setListing} />
      </Field>
      {!adding &&
        (list.length === 0 ? (
          <p className="text-caption text-fg-muted">{t("no_terms")}</p>
        ) : (
          <ul className="divide-y rounded-xl border">
            {[...list].reverse().map((entry) => (
              <li key={entry.from} className="flex items-start gap-3 px-4 py-3">
                <div className="flex-1 text-caption">
                  <p className="font-semibold text-body">
                    {t("terms_entry", {
                      from: entry.from,
                      rate: bpText(entry.rateBp),
                      vat: bpText(entry.vatOnCommissionBp),
                    })}
                  </p>
                  <p className="text-fg-muted">
                    {[
                      t(`base_${entry.base}`),
                      entry.perOrderMinor > 0 && t("terms_per_order", { amount: money(entry.perOrderMinor) }),
                      entry.pickupRateBp !== undefined &&
                        t("terms_pickup", { rate: bpText(entry.pickupRateBp) }),
                      entry.note,
                    ]
                      .filter(Boolean)
                      .join(" · ")}
                  </p>
                </div>
                <Button
                  variant="ghost"
                  size="sm"
                  icon={Trash2}
                  disabled={busy}
                  onClick={() =>
                    void confirm({
                      title: t("remove_terms"),
                      confirmLabel: t("remove"),
                      destructive: true,
                    }).then((sure) => sure && write(list.filter((each) => each.from !== entry.from)))
                  }
                >
                  {t("remove")}
                </Button>
              </li>
            ))}
          </ul>
        ))}
      {adding && (
        <div className="flex flex-col gap-4">
          <Field label={t("from_date")} hint={t("from_date_hint")}>
            <DateField {...fieldOf(draft, patch, "from")} />
          </Field>
          <PercentField
            label={t("commission_percent")}
            bad={tried && rate === undefined}
            {...fieldOf(draft, patch, "rate")}
          />
          <Field label={t("charged_on")}>
            <RadioCards
              options={TERM_BASES.map((base) => ({
                value: base,
                label: t(`base_${base}`),
                hint: t(`base_hint_${base}`),
              }))}
              {...fieldOf(draft, patch, "base")}
            />
          </Field>
          <PercentField
            label={t("vat_percent")}
            hint={t("vat_percent_hint")}
            bad={tried && vat === undefined}
            {...fieldOf(draft, patch, "vat")}
          />
          <Field
            label={t("fee_per_order")}
            hint={t("fee_per_order_hint")}
            error={tried && feeBad ? t("bad_amount") : undefined}
          >
            <MoneyInput value={fee} onChange={setFee} />
          </Field>
          <PercentField
            label={t("pickup_percent")}
            hint={t("pickup_percent_hint")}
            bad={tried && pickupBad}
            {...fieldOf(draft, patch, "pickup")}
          />
          <Field label={t("note")}>
            <Input value={draft.note} onValueChange={(note) => patch({ note })} />
          </Field>
        </div>
      )}
    </Modal>
  );
}

export function CostCard({ rows, rangeFrom }: Omit<TermsDialogProps, "onClose">) {
  const t = useT("tessaron.delivery_analytics");
  const money = useMoney();
  const terms = useCommissionTerms();
  const venueCurrency = useSetting(venue.currency);
  const headlineBp = useSetting(venue.vatRateBp) ?? 0;
  const [editing, setEditing] = useState(false);
  const costs = platformCosts(rows, terms, venueCurrency, headlineBp);
  const anyEstimate = costs.some((cost) => cost.estimated > 0);
  const estimate = (minor: number, cost: (typeof costs)[number]) =>
    cost.estimated > 0 ? `≈ ${money(minor)}` : "—";
  const line = (key: string, cell: PlatformLine<(typeof costs)[number]>["cell"], strong = false) => ({
    key,
    label: t(key),
    cell,
    strong,
  });
  const lines = [
    line("menu_value", (cost) => estimate(cost.menuValueMinor, cost)),
    line("commission", (cost) => estimate(cost.commissionMinor, cost)),
    line("vat_on_commission", (cost) => estimate(cost.vatMinor, cost)),
    line("per_order_fees", (cost) => estimate(cost.feesMinor, cost)),
    line("campaign_share", (cost) => estimate(cost.campaignShareMinor, cost)),
    line("estimated_cost", (cost) => estimate(cost.costMinor, cost), true),
    line("take_rate", (cost) => (cost.takeRate === undefined ? "—" : `${(cost.takeRate * 100).toFixed(1)}%`)),
    line("sales_estimated", (cost) => t("estimated_of", { estimated: cost.estimated, sales: cost.sales })),
  ];
  return (
    <AnalyticsCard
      title={t("cost_title")}
      actions={
        <Button variant="outline" size="sm" onClick={() => setEditing(true)}>
          {t("terms_button")}
        </Button>
      }
    >
      {!anyEstimate && Object.keys(terms).length === 0 ? (
        <Basis>{t("cost_empty")}</Basis>
      ) : (
        <>
          <PlatformTable columns={costs} lines={lines} />
          {costs.some((cost) => cost.withoutTerms > 0) && <Basis>{t("without_terms_note")}</Basis>}
          {costs.some((cost) => cost.foreign > 0) && <Basis>{t("foreign_note")}</Basis>}
          <Basis>{t("cost_basis")}</Basis>
        </>
      )}
      {editing && <TermsDialog rows={rows} rangeFrom={rangeFrom} onClose={() => setEditing(false)} />}
    </AnalyticsCard>
  );
}
