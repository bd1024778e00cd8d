// Every order of a period beside the one that is being looked at.

import { ArrowRightLeft } from "lucide-react";
import { useState } from "react";
import { useSearchParams } from "react-router";
import { openOrdersQuery } from "@/domain/orders/queries";
import { useT } from "@/i18n";
import { useNative } from "@/native/query";
import { ask, Button, cn, Page, PageBody, PageHeader } from "@/ui";
import { OrderDetail } from "./detail/order-detail";
import { HandoverDialog } from "./handover-dialog";
import type { OrderFilter } from "./list/filter";
import { FilterBar } from "./list/filter-bar";
import { OrderList } from "./list/order-list";

export function OrdersScreen() {
  const t = useT("tessaron");
  const [query, setQuery] = useSearchParams();
  const orderId = query.get("order") ?? undefined;
  const openOrders = useNative(openOrdersQuery).data ?? [];
  const [filter, setFilter] = useState<OrderFilter>(() => {
    const customerId = query.get("customer") ?? undefined;
    return { period: customerId ? "all" : "today", customerId, text: "", openOnly: false };
  });

  const changeFilter = (change: Partial<OrderFilter>) => setFilter({ ...filter, ...change });
  const show = (order?: string) => setQuery(order ? { order } : {}, { replace: true });
  const handOver = () => ask((close) => <HandoverDialog onDone={close} onClose={close} />);

  return (
    <div className="flex h-full min-h-0 min-w-0 flex-1">
      <Page className={cn(orderId && "max-lg:hidden")}>
        <PageHeader
          title={t("orders.title")}
          actions={
            <Button
              variant="outline"
              icon={ArrowRightLeft}
              disabled={openOrders.length === 0}
              onClick={handOver}
            >
              {t("handover.action")}
            </Button>
          }
        />
        <FilterBar filter={filter} onChange={changeFilter} openOrders={openOrders} />
        <PageBody fill className="gap-3">
          <OrderList filter={filter} onChange={changeFilter} selectedId={orderId} onSelect={show} />
        </PageBody>
      </Page>
      {orderId && <OrderDetail key={orderId} orderId={orderId} onShow={show} />}
    </div>
  );
}
