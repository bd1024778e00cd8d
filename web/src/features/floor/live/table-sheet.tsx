import { ArrowRightLeft, Cctv, Plus, Trash2 } from "lucide-react";
import { useEffect } from "react";
import { useMoney } from "@/domain/money";
import { orderNumberText } from "@/domain/orders/describe";
import { submitOnOrder } from "@/domain/orders/submit";
import { useT } from "@/i18n";
import type { OrderListRow } from "@/native/bindings.gen";
import { Button, Card, Sheet, useSingleFlight } from "@/ui";
import { labelOf, type PlanTable } from "../plan/plan";
import { ageText, minutesOpen, orderColor, tableState } from "./table-state";
import { useService } from "./use-service";

interface TableSheetProps {
  table: PlanTable;
  onResume(order: OrderListRow): void;
  onMove(order: OrderListRow): void;
  onNewParty(): void;
  onClose(): void;
  /** Given where a camera sees the table. */
  onLook?: () => void;
}

/** The open orders of one table. It closes with the last of them. */
export function TableSheet({ table, onResume, onMove, onNewParty, onClose, onLook }: TableSheetProps) {
  const t = useT("tessaron.floor");
  const money = useMoney();
  const { service } = useService();
  const { orders } = tableState(table.id, service);
  const { run, running } = useSingleFlight();
  useEffect(() => {
    if (orders.length === 0) onClose();
  }, [orders.length, onClose]);

  const removeEmpty = ({ id }: OrderListRow) =>
    run(id, () => submitOnOrder("order.close", { orderId: id }, t("cancel_empty")));
  const facts = (order: OrderListRow) => [
    t("lines", { count: order.itemCount }),
    ageText(minutesOpen(order, service.now)),
    ...(order.guestCount ? [t("guests", { count: order.guestCount })] : []),
  ];

  return (
    <Sheet
      title={labelOf(table)}
      description={t("open_orders", { count: orders.length })}
      onClose={onClose}
      footer={
        <>
          {onLook && (
            <Button variant="outline" icon={Cctv} className="flex-1" onClick={onLook}>
              {t("look_at_table")}
            </Button>
          )}
          <Button variant="outline" icon={Plus} className="flex-1" onClick={onNewParty}>
            {t("new_party")}
          </Button>
        </>
      }
    >
      {orders.map((order, index) => (
        <Card key={order.id} className="shrink-0">
          <div className="flex items-center gap-3">
            {orders.length > 1 && (
              <span className="h-10 w-1.5 rounded-pill" style={{ backgroundColor: orderColor(index) }} />
            )}
            <div className="min-w-0 flex-1">
              <p className="truncate font-bold">
                {orderNumberText(order)} {order.customerDisplayName}
              </p>
              <p className="text-caption text-fg-muted">{facts(order).join(" · ")}</p>
            </div>
            <span className="font-bold text-title tabular-nums">{money(order.totalMinor)}</span>
          </div>
          <div className="flex flex-wrap gap-2">
            {order.itemCount === 0 && order.totalMinor === 0 && (
              <Button
                variant="destructive"
                icon={Trash2}
                busy={running === order.id}
                onClick={() => removeEmpty(order)}
              >
                {t("cancel_empty")}
              </Button>
            )}
            <Button variant="outline" icon={ArrowRightLeft} onClick={() => onMove(order)}>
              {t("move")}
            </Button>
            <Button className="flex-1" onClick={() => onResume(order)}>
              {t("resume")}
            </Button>
          </div>
        </Card>
      ))}
    </Sheet>
  );
}
