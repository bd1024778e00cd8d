import { Plus, ShoppingBasket } from "lucide-react";
import { useMoney } from "@/domain/money";
import { checksQuery } from "@/domain/orders/queries";
import { submitOnOrder } from "@/domain/orders/submit";
import { useTill } from "@/domain/orders/till";
import { useT } from "@/i18n";
import type { OrderView } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { Adjustments } from "@/parts/orders/adjustments";
import { Tenders } from "@/parts/orders/tenders";
import { Button, EmptyState, LoadingState } from "@/ui";
import { act } from "../turns";
import type { Sale } from "../use-sale";
import { Lines } from "./lines";
import { OfflineOrder, OfflineOrders } from "./offline-order";
import { removeCharge } from "./order-actions";
import { BillButton, OrderButtons } from "./order-buttons";
import { OrderHeader } from "./order-header";
import { SplitFamily } from "./split-family";
import { Total } from "./total";

export function OrderPanel({ sale, onNewOrder }: { sale: Sale; onNewOrder(): void }) {
  const money = useMoney();
  const paying = useTill((till) => till.paying);
  const { orderId, order } = sale;
  if (!orderId) return <NoOrder onNewOrder={onNewOrder} />;
  if (sale.offline) return <OfflineOrder localOrderId={orderId} onNewOrder={onNewOrder} />;
  if (!order) return <LoadingState />;

  return (
    <>
      <OrderHeader sale={sale} order={order} onNewOrder={onNewOrder} />
      {(order.parentOrderId || order.status === "split") && <SplitFamily order={order} />}
      <div className="flex min-h-24 flex-1 flex-col overflow-y-auto p-2">
        <Lines key={order.id} sale={sale} order={order} quiet={paying} />
      </div>
      <Adjusting sale={sale} order={order} />
      <footer className="flex shrink-0 flex-col gap-1 border-t p-3 pt-2">
        <Total amount={money(order.totalMinor, order)} struck={order.status === "voided"} />
        {order.status === "open" && <OrderButtons sale={sale} order={order} />}
        {order.status === "closed" && <Receipts order={order} />}
      </footer>
    </>
  );
}

function NoOrder({ onNewOrder }: { onNewOrder(): void }) {
  const t = useT("tessaron.order");
  return (
    <>
      <EmptyState
        icon={ShoppingBasket}
        title={t("none")}
        description={t("none_hint")}
        action={
          <Button size="xl" icon={Plus} onClick={() => onNewOrder()}>
            {t("new")}
          </Button>
        }
      />
      <OfflineOrders className="max-h-[50%] overflow-y-auto p-3" />
    </>
  );
}

/** The order's own receipt and, when it was paid in checks, that of each. */
function Receipts({ order }: { order: OrderView }) {
  const t = useT("tessaron");
  const checks = useNative(checksQuery(order.id)).data ?? [];
  return (
    <div className="flex flex-wrap gap-2 empty:hidden">
      {checks.map((check) => (
        <BillButton
          key={check.id}
          order={order}
          checkId={check.id}
          variant="outline"
          size="sm"
          className="flex-1"
        >
          {t("split.check", { n: check.seq + 1 })}
        </BillButton>
      ))}
      <BillButton order={order} variant="outline" size="xl" className="w-full">
        {t("order.receipt")}
      </BillButton>
    </div>
  );
}

function Adjusting({ sale, order }: { sale: Sale; order: OrderView }) {
  const { editable } = sale;
  return (
    <div className="max-h-44 shrink-0 overflow-y-auto border-t px-4 empty:hidden">
      <Adjustments
        order={order}
        onRemoveDiscount={
          editable
            ? ({ id }) => act("undiscount", () => submitOnOrder("discount.remove", { discountId: id }))
            : undefined
        }
        onRemoveCharge={
          editable ? (charge) => act("charge", () => removeCharge(order.id, charge)) : undefined
        }
      />
      <Tenders order={order} />
    </div>
  );
}
