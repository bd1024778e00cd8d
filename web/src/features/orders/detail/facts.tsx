import { customerGroupName } from "@/domain/customer-groups";
import { useDates } from "@/domain/dates";
import { tableName } from "@/domain/floor";
import { channelName, textOr } from "@/domain/labels";
import { orderPlace } from "@/domain/orders/describe";
import { receiptNumberText } from "@/domain/orders/receipt-number";
import { useT } from "@/i18n";
import { Detail, Details, typed } from "@/ui";
import { joined, usePersonName } from "../words";
import type { OrderRecord } from "./record";

/** Where, for whom and when. */
export function Facts({ order, external }: OrderRecord) {
  const t = useT("tessaron.orders");
  const dates = useDates();
  const personName = usePersonName();
  const { source, externalRef, customerDisplayName } = order;

  const facts = {
    table: order.tableId && typed(tableName(order.tableId)),
    tab: typed(orderPlace({ tableId: null, tabName: order.tabName })),
    guests: order.guestCount,
    channel: channelName(order.channel),
    source: source !== "pos" && joined(textOr(`tessaron.orders.source_${source}`, source), externalRef),
    platform_customer: external?.customerName && typed(external.customerName),
    platform_phone: external?.customerPhone && typed(external.customerPhone),
    platform_payment:
      external && textOr(`tessaron.orders.payment_${external.paymentType}`, external.paymentType),
    customer:
      customerDisplayName && joined(typed(customerDisplayName), customerGroupName(order.customerGroupId)),
    server: order.status === "open" && personName(order.servedByStaffId),
    opened: dates.dateTime(order.openedAt),
    closed: order.closedAt && dates.dateTime(order.closedAt),
    receipt: receiptNumberText(order),
    note: order.note && typed(order.note),
  };

  return (
    <Details className="gap-1 text-caption">
      {Object.entries(facts)
        .filter(([, value]) => value)
        .map(([fact, value]) => (
          <Detail key={fact} label={t(fact)}>
            {value}
          </Detail>
        ))}
    </Details>
  );
}
