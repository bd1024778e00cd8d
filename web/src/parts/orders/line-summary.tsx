import { MessageSquareText, ShoppingBag } from "lucide-react";
import { memo } from "react";
import { priceUnit, quantityText } from "@/domain/measures";
import { useMoney, useSignedMoney } from "@/domain/money";
import { isLive, useLineName } from "@/domain/orders/describe";
import { useT } from "@/i18n";
import type { OrderItemModifierView, OrderItemView, OrderView } from "@/native/bindings.gen";
import { Badge, cn } from "@/ui";

/** The count that leads a line. It is filled for as long as the kitchen is waiting for it. */
export function LineCount({ count, unsent }: { count: number; unsent: boolean }) {
  return (
    <span
      data-slot="line-count"
      className={cn(
        "grid h-7 min-w-7 shrink-0 place-items-center rounded-md px-1 font-bold text-caption tabular-nums",
        unsent ? "bg-primary text-primary-contrast" : "bg-fg/8 text-fg-muted",
      )}
    >
      {count}
    </span>
  );
}

interface LineSummaryProps {
  line: OrderItemView;
  order: OrderView;
  /** Shown in place of the line's own while a change is on its way. */
  qty?: number;
  /** Put before each option that was added. */
  addedPrefix?: string;
}

/** One line of an order as it is read: count, name, options, note, state and amount. */
export const LineSummary = memo(function LineSummary({
  line,
  order,
  qty = line.qty,
  addedPrefix = "",
}: LineSummaryProps) {
  const t = useT("tessaron.order");
  const money = useMoney();
  const signed = useSignedMoney();
  const name = useLineName()(line);

  function modifierText({ kind, name, priceDeltaMinor }: OrderItemModifierView) {
    // A line break after "NO" would turn the wish into its opposite.
    const words = kind === "remove" ? `${t("no_prefix")}\u00a0${name}` : addedPrefix + name;
    if (priceDeltaMinor === 0) return words;
    return `${words} ${signed(priceDeltaMinor, order)}`;
  }

  return (
    <span className="flex w-full items-start gap-2.5 text-start">
      <LineCount count={qty} unsent={line.status === "pending"} />
      <span className="flex min-w-0 flex-1 flex-col gap-0.5 pt-0.5">
        <span
          className={cn(
            "font-semibold wrap-anywhere",
            line.status === "voided" && "text-fg-muted line-through",
          )}
        >
          {name}
        </span>
        {line.measure && (
          <span className="text-caption text-fg-muted">
            {quantityText(line.qtyMilli, line.measure)} ·{" "}
            {t("price_per", {
              price: money(line.unitPriceMinor, order),
              unit: priceUnit(line.measure, line.priceBasis),
            })}
          </span>
        )}
        {line.modifiers.length > 0 && (
          <span className="text-caption text-fg-muted">{line.modifiers.map(modifierText).join(" · ")}</span>
        )}
        {line.note && (
          <span className="flex gap-1.5 text-caption text-status-warn-fg wrap-anywhere">
            <MessageSquareText className="mt-0.5" />
            {line.note}
          </span>
        )}
        <LineBadges line={line} order={order} />
      </span>
      <span
        className={cn("pt-0.5 font-semibold tabular-nums", !isLive(line) && "text-fg-subtle line-through")}
      >
        {money(line.lineTotalMinor, order)}
      </span>
    </span>
  );
});

function LineBadges({ line, order }: LineSummaryProps) {
  const t = useT("tessaron.order");
  const kitchenState = line.status === "fired" && order.status === "open" && (line.kitchenState ?? "new");
  return (
    <span className="flex flex-wrap gap-1 empty:hidden">
      {kitchenState && (
        <Badge tone={kitchenState === "ready" ? "ok" : "neutral"} dot>
          {t(`kitchen_state.${kitchenState}`)}
        </Badge>
      )}
      {line.status === "voided" && <Badge tone="danger">{t("voided_badge")}</Badge>}
      {line.status === "comped" && <Badge tone="info">{t("comped_badge")}</Badge>}
      {line.toGo && order.orderType === "dine_in" && (
        <Badge tone="primary" icon={ShoppingBag}>
          {t("to_go_badge")}
        </Badge>
      )}
    </span>
  );
}
