import { ChevronUp, ReceiptText } from "lucide-react";
import { useState } from "react";
import { useMasterAccepts } from "@/domain/master";
import { useMoney } from "@/domain/money";
import { orderNumberText, orderPlace, unsentCount } from "@/domain/orders/describe";
import { submitOnOrder } from "@/domain/orders/submit";
import { t, useT } from "@/i18n";
import type { OrderView } from "@/native/bindings.gen";
import { Adjustments } from "@/parts/orders/adjustments";
import { Badge, Button, Page, PageHeader, Sheet, toast, typed } from "@/ui";
import { useAddItem } from "../adding/use-add-item";
import { Catalog, useBrandChoice } from "../catalog/catalog";
import { FinishedOrder } from "../order/finished-order";
import { Lines } from "../order/lines";
import { OfflineOrder, useOfflineOrders } from "../order/offline-order";
import { offlineTotalMinor } from "../order/offline-total";
import { SendButton } from "../order/order-buttons";
import { OrderFacts } from "../order/order-header";
import { Total } from "../order/total";
import { act } from "../turns";
import type { Sale } from "../use-sale";

async function requestBill(orderId: string) {
  if (await submitOnOrder("order.request_bill", { orderId }))
    toast.success(t("tessaron.waiter.bill_requested"));
}

/** The catalog, with the order in a sheet below it. */
export function PhoneOrder({ sale, onBack }: { sale: Sale; onBack(): void }) {
  const t = useT("tessaron");
  const money = useMoney();
  const brands = useBrandChoice();
  const add = useAddItem(sale, { onNewOrder: onBack, atTable: true });
  const queued = useOfflineOrders().find(({ localOrderId }) => localOrderId === sale.orderId);
  const [reviewing, setReviewing] = useState(false);

  const { order } = sale;
  const title = order
    ? `${orderNumberText(order)} ${typed(orderPlace(order))}`
    : queued && typed(orderPlace(queued));
  const closeSheet = () => setReviewing(false);

  return (
    <Page>
      <PageHeader
        className="min-h-0 pb-0"
        title={title || t("order.order")}
        badge={sale.offline && <Badge tone="warn">{t("order.offline_badge")}</Badge>}
        onBack={onBack}
      />
      {order && order.status !== "open" ? (
        <FinishedOrder order={order} onNewOrder={onBack} />
      ) : (
        <Catalog sale={sale} brands={brands} view="list" onPick={add} />
      )}
      <footer className="shrink-0 border-t bg-surface p-3">
        <Button size="xl" icon={ChevronUp} className="w-full px-4" onClick={() => setReviewing(true)}>
          {t("waiter.review")}
          {order && unsentCount(order) > 0 && <Badge tone="primary">{unsentCount(order)}</Badge>}
          <span className="ms-auto tabular-nums">
            {money(order?.totalMinor ?? offlineTotalMinor(queued), order)}
          </span>
        </Button>
      </footer>
      {reviewing && (
        <Sheet
          side="bottom"
          className="gap-3 pb-3"
          title={order ? title : t("order.order")}
          onClose={closeSheet}
        >
          {order && <OrderSheet sale={sale} order={order} />}
          {queued && (
            <div className="-mx-5 flex min-h-0 flex-col">
              <OfflineOrder localOrderId={queued.localOrderId} />
            </div>
          )}
        </Sheet>
      )}
    </Page>
  );
}

function OrderSheet({ sale, order }: { sale: Sale; order: OrderView }) {
  const t = useT("tessaron.waiter");
  const money = useMoney();
  const callsBill = useMasterAccepts("order.request_bill");
  return (
    <div className="flex min-h-0 flex-col gap-2">
      <OrderFacts sale={sale} order={order} />
      <div className="-mx-2 min-h-24 overflow-y-auto">
        <Lines sale={sale} order={order} atTable />
        <div className="px-2">
          <Adjustments order={order} />
        </div>
      </div>
      <Total amount={money(order.totalMinor, order)} />
      {order.status === "open" && (
        <div className="flex gap-2">
          {callsBill && (
            <Button
              variant="outline"
              size="xl"
              className="px-3 text-caption"
              icon={ReceiptText}
              disabled={order.items.length === 0}
              onClick={() => act("bill", () => requestBill(order.id))}
            >
              {t("call_bill")}
            </Button>
          )}
          <SendButton orderId={order.id} count={unsentCount(order)} className="flex-1 px-2 text-caption" />
        </div>
      )}
      <p className="text-center text-fg-muted text-xs">{t("at_terminal")}</p>
    </div>
  );
}
