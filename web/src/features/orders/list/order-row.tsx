import { dates } from "@/domain/dates";
import { channelName, platformName } from "@/domain/labels";
import { useMoney } from "@/domain/money";
import { dueMinor, orderName, orderPlace } from "@/domain/orders/describe";
import { receiptNumberText } from "@/domain/orders/receipt-number";
import { t, useT } from "@/i18n";
import type { OrderListRow } from "@/native/bindings.gen";
import { Badge, cn, ListRow, typed } from "@/ui";
import { StatusBadge } from "../status-badge";
import { joined, orderSize, usePersonName } from "../words";

function ageText(openedAt: string, now: number): string {
  const minutes = Math.floor((now - Date.parse(openedAt)) / 60_000);
  if (minutes < 1) return t("tessaron.orders.age_just_now");
  if (minutes < 60) return t("tessaron.orders.age_minutes", { count: minutes });
  if (minutes < 720) return t("tessaron.orders.age_hours", { count: Math.floor(minutes / 60) });
  return dates().time(openedAt);
}

interface OrderRowProps {
  order: OrderListRow;
  now: number;
  selected: boolean;
  onPress(): void;
}

export function OrderRow({ order, now, ...row }: OrderRowProps) {
  const t = useT("tessaron.orders");
  const personName = usePersonName();
  const place = order.platform ? platformName(order.platform) : orderPlace(order);
  const placeIsChannel =
    !order.platform &&
    !order.tableId &&
    !order.tabName &&
    order.channel === order.orderType.replace("take_", "take");
  const receipt = receiptNumberText(order);

  return (
    <ListRow
      {...row}
      className="border-b py-2.5"
      title={
        <span className="flex flex-wrap items-center gap-x-2 pb-0.5">
          <span className="font-bold tabular-nums">{orderName(order)}</span>
          <span className="max-w-full truncate">{typed(place)}</span>
          <StatusBadge status={order.status} />
          {order.fiscalExpected > 0 && order.fiscalMissing > 0 && (
            <Badge tone="warn">{t("fiscal_missing")}</Badge>
          )}
        </span>
      }
      description={joined(
        ageText(order.openedAt, now),
        !placeIsChannel && channelName(order.channel),
        orderSize(order),
        order.customerDisplayName && typed(order.customerDisplayName),
        order.status === "open" && personName(order.servedByStaffId),
        receipt && t("receipt_n", { number: receipt }),
      )}
      trailing={<Amounts order={order} />}
    />
  );
}

function Amounts({ order }: { order: OrderListRow }) {
  const t = useT("tessaron.orders");
  const money = useMoney();
  const remark = (key: string, minor: number, className: string) =>
    minor > 0 && <span className={cn("text-caption", className)}>{t(key, { amount: money(minor) })}</span>;

  return (
    <span className="flex shrink-0 flex-col items-end tabular-nums">
      <span className={cn("font-bold", order.status === "voided" && "text-fg-subtle line-through")}>
        {money(order.totalMinor)}
      </span>
      {order.status === "open" && remark("due_amount", dueMinor(order), "text-status-warn-fg")}
      {remark("comped_amount", order.compMinor, "text-fg-muted")}
      {remark("refunded_amount", order.refundedMinor, "text-status-danger-fg")}
    </span>
  );
}
