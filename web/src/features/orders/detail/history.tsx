import { Check } from "lucide-react";
import { useDates } from "@/domain/dates";
import { describeEvent } from "@/domain/event-description";
import { asText } from "@/domain/json-readers";
import { useMoney } from "@/domain/money";
import { useLineName } from "@/domain/orders/describe";
import { useStaffName } from "@/domain/staff";
import { useT } from "@/i18n";
import type { OrderEventView, OrderView } from "@/native/bindings.gen";
import { Detail, Details } from "@/ui";
import { joined, usePersonName } from "../words";
import type { OrderRecord } from "./record";
import { asDescribed, isBump, kitchenTime, payloadOf, timeBetween } from "./timeline";

export function History({ order, events }: OrderRecord) {
  const t = useT("tessaron.orders");
  const inKitchen = kitchenTime(events);
  const duration = order.status === "closed" && order.closedAt && timeBetween(order.openedAt, order.closedAt);

  return (
    <>
      <Details className="text-caption empty:hidden">
        {inKitchen && <Detail label={t("history_prep")}>{inKitchen}</Detail>}
        {duration && <Detail label={t("history_duration")}>{duration}</Detail>}
      </Details>
      <ol className="grid grid-cols-[auto_1fr] gap-x-3">
        {events.map((event) => (
          <HistoryLine key={`${event.createdAt} ${event.seq}`} event={event} events={events} order={order} />
        ))}
      </ol>
    </>
  );
}

interface HistoryLineProps {
  event: OrderEventView;
  /** All of the order's, which some lines draw on. */
  events: OrderEventView[];
  order: OrderView;
}

function HistoryLine({ event, events, order }: HistoryLineProps) {
  const t = useT("tessaron");
  const dates = useDates();
  const money = useMoney();
  const lineName = useLineName();
  const personName = usePersonName();
  const staffName = useStaffName();

  const payload = payloadOf(event);
  const { label, detail } = describeEvent(asDescribed(event, events), (minor) => money(minor, order));
  const line = order.items.find(({ id }) => id === payload.orderItemId);
  const about = joined(
    line && !detail?.includes(line.name) && lineName(line),
    isBump(event) ? t(`order.kitchen_state.${payload.to}`) : detail,
  );
  const approverId = asText(payload.approvedByStaffId);

  return (
    <li className="col-span-2 grid grid-cols-subgrid text-caption">
      <span className="pb-3 text-end tabular-nums">
        {dates.time(event.createdAt)}
        <span className="block text-fg-subtle">+{timeBetween(order.openedAt, event.createdAt)}</span>
      </span>
      <span className="relative min-w-0 border-s ps-3.5 pb-3 wrap-anywhere">
        <span className="absolute -start-1 top-1.5 size-2 rounded-full bg-border-strong" />
        <span className="flex justify-between gap-3">
          <span className="font-semibold">{label}</span>
          <span className="text-end text-fg-muted">{personName(event.actorStaffId)}</span>
        </span>
        {about && <span className="block text-fg-muted">{about}</span>}
        {approverId && (
          <span className="flex items-center gap-1 text-status-ok-fg">
            <Check />
            {t("orders.approved_by", { name: staffName(approverId) })}
          </span>
        )}
      </span>
    </li>
  );
}
