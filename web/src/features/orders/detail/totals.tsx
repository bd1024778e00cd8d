import { useMoney } from "@/domain/money";
import { useT } from "@/i18n";
import type { ExternalOrderView, OrderView } from "@/native/bindings.gen";
import { Adjustments, AmountRow } from "@/parts/orders/adjustments";
import { Banner, Detail, Details } from "@/ui";
import { type FeesGoTo, totalDrift } from "./external-order";
import type { OrderRecord } from "./record";

export function Totals(record: OrderRecord) {
  const { order, external } = record;
  const t = useT("tessaron.orders");
  const money = useMoney();
  const comped = order.items.filter((line) => line.status === "comped");
  const compedMinor = comped.reduce((sum, line) => sum + line.lineTotalMinor, 0);
  const drift = totalDrift(record);

  return (
    <div>
      {compedMinor > 0 && (
        <AmountRow label={t("comps")} detail={t("comps_hint")} amount={money(compedMinor, order)} />
      )}
      <Adjustments order={order} />
      <Details>
        <Detail total label={t("total")}>
          {money(order.totalMinor, order)}
        </Detail>
      </Details>
      {external && <PlatformAmounts order={order} external={external} feesGoTo={record.feesGoTo} />}
      {drift && (
        <Banner tone="warn" className="mt-2">
          {t("platform_total_drift", {
            total: money(order.totalMinor, order),
            platform: money(drift.platformMinor, order),
            excess: money(drift.excessMinor, order),
          })}
        </Banner>
      )}
    </div>
  );
}

interface PlatformAmountsProps {
  order: OrderView;
  external: ExternalOrderView;
  feesGoTo: FeesGoTo | undefined;
}

/** What the platform added and took off on its side. Neither is part of the order's total. */
function PlatformAmounts({ order, external, feesGoTo }: PlatformAmountsProps) {
  const t = useT("tessaron.orders");
  const money = useMoney();
  const { feesMinor, promotions } = external;
  const campaigns = promotions.state === "applied" ? promotions.campaigns : [];

  return (
    <>
      {feesMinor ? (
        <AmountRow
          label={t("platform_fees")}
          detail={feesGoTo && t(`fees_${feesGoTo}`)}
          amount={money(feesMinor, order)}
        />
      ) : null}
      {promotions.state === "unresolved" && (
        <p className="text-caption text-fg-muted">{t("promo_unresolved")}</p>
      )}
      {campaigns.map(({ name, type, discountMinor, venueSponsoredMinor: sponsored }) => (
        <AmountRow
          key={`${name} ${type} ${discountMinor}`}
          label={name ?? t("promo")}
          detail={sponsored ? t("promo_sponsored", { amount: money(sponsored, order) }) : undefined}
          amount={discountMinor ? money(-discountMinor, order) : "—"}
        />
      ))}
    </>
  );
}
