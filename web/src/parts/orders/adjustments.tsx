// What stands between an order's lines and its total: discounts and charges.

import { X } from "lucide-react";
import type { ReactNode } from "react";
import { useMoney } from "@/domain/money";
import { useLineName } from "@/domain/orders/describe";
import { useT } from "@/i18n";
import type { DiscountView, OrderChargeView, OrderView } from "@/native/bindings.gen";
import { cn, IconButton } from "@/ui";

interface AmountRowProps {
  label: string;
  detail?: ReactNode;
  amount: string;
  struck?: boolean;
  action?: ReactNode;
}

/** A discount, a charge or a payment. */
export function AmountRow({ label, detail, amount, struck, action }: AmountRowProps) {
  return (
    // Where its buttons leave the label too little room, as a payment's Refund with its amount does on a phone,
    // they go with the amount under it, to the end of the row; where even that line is too narrow, as a card's tip
    // button, its Refund and its amount are in French, the amount goes under them.
    <div className="flex min-h-9 flex-wrap items-center gap-x-1 text-caption">
      <div className={cn("min-w-24 flex-1 py-1 wrap-anywhere", struck && "text-fg-subtle line-through")}>
        <span className="font-semibold">{label}</span>
        {detail && <span className="block text-fg-muted">{detail}</span>}
      </div>
      <div className="ms-auto flex max-w-full flex-wrap items-center justify-end gap-1">
        {action}
        <span
          className={cn(
            "font-semibold whitespace-nowrap tabular-nums",
            struck && "text-fg-subtle line-through",
          )}
        >
          {amount}
        </span>
      </div>
    </div>
  );
}

interface AdjustmentsProps {
  order: OrderView;
  onRemoveDiscount?(discount: DiscountView): void;
  onRemoveCharge?(charge: OrderChargeView): void;
}

export function Adjustments({ order, onRemoveDiscount, onRemoveCharge }: AdjustmentsProps) {
  const t = useT("tessaron.order");
  const money = useMoney();
  const lineName = useLineName();

  const removeButton = (what: string, remove: () => void) => (
    <IconButton icon={X} label={t("remove_named", { what })} className="text-fg-muted" onClick={remove} />
  );

  function discountRow(discount: DiscountView) {
    const line = order.items.find(({ id }) => id === discount.orderItemId);
    const label =
      discount.kind === "percent" ? t("discount_percent", { percent: discount.value / 100 }) : t("discount");
    return (
      <AmountRow
        key={discount.id}
        label={label}
        detail={[line && lineName(line), discount.reason].filter(Boolean).join(" · ")}
        amount={money(-discount.amountMinor, order)}
        action={onRemoveDiscount && removeButton(label, () => onRemoveDiscount(discount))}
      />
    );
  }

  function chargeDetail({ basis, percentBp, unitAmountMinor }: OrderChargeView) {
    if (basis === "percent") return t("charge_percent_detail", { rate: (percentBp ?? 0) / 100 });
    if (basis === "fixed_per_order") return t("charge_per_order_detail");
    if (basis !== "fixed_per_guest") return undefined;
    return `${money(unitAmountMinor ?? 0, order)} × ${t("guests_n", { count: order.guestCount ?? 1 })}`;
  }

  function chargeRow(charge: OrderChargeView) {
    const removable = !charge.removed && charge.basis !== "payment_surcharge";
    return (
      <AmountRow
        key={charge.chargeId}
        label={charge.label}
        detail={chargeDetail(charge)}
        amount={money(charge.kind === "discount" ? -Math.abs(charge.amountMinor) : charge.amountMinor, order)}
        struck={charge.removed}
        action={removable && onRemoveCharge && removeButton(charge.label, () => onRemoveCharge(charge))}
      />
    );
  }

  return [...order.discounts.map(discountRow), ...order.charges.map(chargeRow)];
}
