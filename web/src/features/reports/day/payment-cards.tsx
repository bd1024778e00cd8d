import { channelName, platformName, textOr } from "@/domain/labels";
import { useMoney } from "@/domain/money";
import { paymentMethods } from "@/domain/pricing/payment-methods";
import { useSetting } from "@/domain/settings";
import { useT } from "@/i18n";
import type { DayChargeRow, DaySummaryView, ReportPaymentRow } from "@/native/bindings.gen";
import type { Tone } from "@/ui";
import { groupBy, sum } from "../figures";
import { colorAt, NONE } from "../formats";
import { AmountLine, Strip, Swatch } from "../parts/bars";
import { Note, Nothing, ReportCard } from "../parts/report-card";

interface PaymentsCardProps {
  summary: DaySummaryView;
  payments: ReportPaymentRow[];
  tipsMinor: number;
}

export function PaymentsCard({ summary, payments, tipsMinor }: PaymentsCardProps) {
  const t = useT("tessaron.reports.day");
  const money = useMoney();
  const methods = useSetting(paymentMethods);
  const segments = payments.map((row, position) => ({
    value: Math.max(row.amountMinor, 0),
    color: colorAt(position),
  }));
  const labelOf = ({ method, methodId }: ReportPaymentRow) =>
    methods.find(({ id }) => id === methodId)?.label ?? textOr(`tessaron.method.${method}`, method);
  const note = (key: string, minor: number, tone?: Tone) =>
    minor !== 0 && <Note tone={tone}>{t(key, { amount: money(minor) })}</Note>;

  return (
    <ReportCard title={t("payments")}>
      {note("rounding_note", summary.roundingMinor)}
      {note("settled_late_note", summary.settledLateMinor)}
      {note("unsettled_note", summary.unsettledMinor, "warn")}
      {payments.length === 0 ? (
        <Nothing>{NONE}</Nothing>
      ) : (
        <Strip className="h-3 shrink-0" segments={segments} whole={sum(segments, "value")} />
      )}
      {payments.map((row, position) => (
        <AmountLine
          key={`${row.method}/${row.platform}/${row.methodId}`}
          name={
            <span className="flex items-center gap-2">
              <Swatch color={colorAt(position)} />
              {labelOf(row)}
            </span>
          }
          aside={row.platform && platformName(row.platform)}
          remark={row.tipMinor > 0 && t("tip_suffix", { amount: money(row.tipMinor) })}
          value={money(row.amountMinor)}
        />
      ))}
      {tipsMinor > 0 && (
        <div className="border-t pt-3">
          <AmountLine name={t("tips_total")} value={money(tipsMinor)} />
        </div>
      )}
    </ReportCard>
  );
}

export function ChargesCard({ charges }: { charges: DayChargeRow[] }) {
  const t = useT("tessaron.reports.day");
  const money = useMoney();
  return (
    <ReportCard title={t("charges")} corner={money(sum(charges, "amountMinor"))}>
      {groupBy(charges, (row) => row.chargeId).map(([chargeId, rows]) => (
        <div key={chargeId}>
          <AmountLine
            name={rows[0].label}
            aside={rows.length === 1 && channelName(rows[0].channel)}
            value={money(sum(rows, "amountMinor"))}
          />
          {rows.length > 1 &&
            rows.map(({ label, channel, amountMinor }) => (
              <p
                key={`${label}/${channel}`}
                className="flex justify-between ps-3 text-caption text-fg-muted tabular-nums"
              >
                <span>{channelName(channel)}</span>
                {money(amountMinor)}
              </p>
            ))}
        </div>
      ))}
      <Note>{t("charges_basis")}</Note>
    </ReportCard>
  );
}
