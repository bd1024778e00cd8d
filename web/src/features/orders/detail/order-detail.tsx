import { X } from "lucide-react";
import { useState } from "react";
import { platformName } from "@/domain/labels";
import { useFilled } from "@/domain/offers";
import { orderName, orderPlace } from "@/domain/orders/describe";
import { slots } from "@/domain/slots";
import { useT } from "@/i18n";
import { useNative } from "@/native/query";
import { Slot } from "@/parts/slot";
import { ErrorState, IconButton, LoadingState, PageHeader, Tabs, typed, useClearOfNotices } from "@/ui";
import { StatusBadge } from "../status-badge";
import { Actions } from "./actions";
import { Emails } from "./emails";
import { Facts } from "./facts";
import { History } from "./history";
import { KitchenTickets } from "./kitchen-tickets";
import { Lines } from "./lines";
import { Payments, SplitParts } from "./payments";
import { orderRecordQuery } from "./record";
import { Totals } from "./totals";

interface OrderDetailProps {
  orderId: string;
  /** Goes on to another order, or to none. */
  onShow(orderId?: string): void;
}

export function OrderDetail({ orderId, onShow }: OrderDetailProps) {
  const t = useT();
  const { data: record, error, refetch } = useNative(orderRecordQuery(orderId));
  const [tab, setTab] = useState<"details" | "history" | "documents">("details");
  // Beside the list it is no part of the list's page, and on a phone it stands alone: it makes its own room.
  const clear = useClearOfNotices<HTMLElement>();
  const hasDocuments = useFilled(slots.orderDetailTab);
  const order = record?.order;

  function body() {
    if (error || record === null) {
      return <ErrorState title={t("tessaron.orders.detail_load_failed")} onRetry={refetch} />;
    }
    if (!record) return <LoadingState />;
    return (
      <>
        <Tabs
          className="min-h-0 flex-1 gap-0 *:px-5"
          aria-label={t("tessaron.order.order")}
          value={tab}
          onChange={setTab}
          tabs={[
            { value: "details", label: t("tessaron.orders.tab_details") },
            { value: "history", label: t("tessaron.orders.tab_history") },
            ...(hasDocuments
              ? [
                  {
                    value: "documents" as const,
                    label: t("tessaron.b2b.tab"),
                    mark: <Slot of={slots.orderDetailTabMark} />,
                  },
                ]
              : []),
          ]}
        >
          <div key={tab} className="-mx-5 flex flex-col divide-y overflow-y-auto px-5 *:shrink-0 *:py-3">
            {tab === "documents" && hasDocuments ? (
              <Slot of={slots.orderDetailTab} order={record.order} />
            ) : tab === "history" ? (
              <History {...record} />
            ) : (
              <>
                <Facts {...record} />
                <Lines {...record} />
                <KitchenTickets {...record} />
                <Totals {...record} />
                <Payments order={record.order} />
                <Emails order={record.order} />
                <SplitParts order={record.order} onShow={onShow} />
              </>
            )}
          </div>
        </Tabs>
        <Actions {...record} />
      </>
    );
  }

  return (
    <aside
      {...clear}
      aria-label={t("tessaron.order.order")}
      className="flex w-[26rem] min-w-0 shrink-0 flex-col border-s bg-surface transition-[margin] duration-200 max-lg:w-full max-lg:border-s-0"
    >
      <PageHeader
        className="min-h-14 pb-0 narrow:px-5"
        title={
          order &&
          `${orderName(order)} · ${order.platform ? platformName(order.platform) : typed(orderPlace(order))}`
        }
        badge={order && <StatusBadge status={order.status} />}
        actions={<IconButton icon={X} label={t("common.close")} onClick={() => onShow()} />}
      />
      {body()}
    </aside>
  );
}
