import { MessageSquarePlus, MessageSquareText, Plus, Tag, Users } from "lucide-react";
import { useDates } from "@/domain/dates";
import { orderNumberText, orderPlace } from "@/domain/orders/describe";
import { ordering } from "@/domain/orders/settings";
import { submitOnOrder } from "@/domain/orders/submit";
import { useSetting } from "@/domain/settings";
import { slots } from "@/domain/slots";
import { t, useT } from "@/i18n";
import type { OrderView } from "@/native/bindings.gen";
import { Slot } from "@/parts/slot";
import { Badge, Button, Stepper, typed } from "@/ui";
import { askNote } from "../adding/note";
import { act, inTurn } from "../turns";
import type { Sale } from "../use-sale";
import { CustomerButton } from "./customer";

function stepGuests(orderId: string, step: number) {
  return inTurn(orderId, (order) =>
    submitOnOrder("order.update", { orderId, guestCount: Math.max(1, (order?.guestCount ?? 0) + step) }),
  );
}

async function editOrderNote(order: OrderView) {
  const note = await askNote(t("tessaron.order.order_note"), order.note);
  if (note !== undefined) await submitOnOrder("order.update", { orderId: order.id, note });
}

export function OrderHeader({
  sale,
  order,
  onNewOrder,
}: {
  sale: Sale;
  order: OrderView;
  onNewOrder(): void;
}) {
  const t = useT("tessaron");
  const { calendarDate } = useDates();
  return (
    <header className="flex shrink-0 flex-col gap-2 border-b p-3">
      {/* The button goes below the order's name when the name does not fit on one line beside it. */}
      <div className="flex flex-wrap items-center gap-2 ps-1">
        <div className="min-w-0 flex-auto">
          <h1 className="line-clamp-2 break-words font-bold text-title">
            <span className="text-primary-fg">{orderNumberText(order)}</span> {typed(orderPlace(order))}
          </h1>
          <p className="break-words text-fg-muted text-xs">
            {t(`order_type.${order.orderType}`)} · {calendarDate(order.businessDate)}
          </p>
        </div>
        {order.status === "open" && (
          <Button variant="outline" size="sm" icon={Plus} onClick={() => onNewOrder()}>
            {t("order.new")}
          </Button>
        )}
      </div>
      <div className="flex flex-wrap gap-1 ps-1 empty:hidden">
        {sale.priceList && (
          <Badge tone="info" icon={Tag}>
            {sale.priceList.name}
          </Badge>
        )}
        <Slot of={slots.orderBadges} order={order} />
        <Slot of={slots.orderChips} order={order} />
      </div>
      <OrderFacts sale={sale} order={order} />
    </header>
  );
}

/** The guests, the customer and the note. */
export function OrderFacts({ sale, order }: { sale: Sale; order: OrderView }) {
  const t = useT("tessaron.order");
  const open = order.status === "open";
  const countsGuests = useSetting(ordering.askGuestCount) && order.orderType === "dine_in" && open;
  const takesNote = useSetting(ordering.orderNote) && open;
  const guests = order.guestCount ?? 0;
  const editNote = () => act("note", () => editOrderNote(order));

  return (
    <>
      <div className="flex items-center gap-1 empty:hidden">
        {countsGuests && (
          <Stepper
            aria-label={t("guests")}
            className="me-auto"
            min={1}
            value={guests}
            disabled={!sale.editable}
            format={(count) => (
              <span className="flex items-center gap-1.5 text-body">
                <Users className="text-fg-muted" />
                {count || "–"}
              </span>
            )}
            onChange={(count) => stepGuests(order.id, count - guests)}
          />
        )}
        <CustomerButton order={order} />
        {takesNote && !order.note && (
          <Button
            variant="ghost"
            size="sm"
            className="px-2.5 text-fg-muted"
            icon={MessageSquarePlus}
            aria-label={t("order_note")}
            onClick={editNote}
          >
            {t("note")}
          </Button>
        )}
      </div>
      {order.note && (
        <button
          type="button"
          disabled={!takesNote}
          className="flex min-h-11 shrink-0 items-center gap-2 rounded-lg bg-status-warn-surface px-3 py-1 text-start text-caption text-status-warn-fg"
          onClick={editNote}
        >
          <MessageSquareText />
          <span className="line-clamp-2 wrap-anywhere">{order.note}</span>
        </button>
      )}
    </>
  );
}
