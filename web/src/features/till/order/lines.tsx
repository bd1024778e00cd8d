import { UtensilsCrossed } from "lucide-react";
import { useState } from "react";
import { isLive, isShare, isUnseen } from "@/domain/orders/describe";
import { useT } from "@/i18n";
import type { OrderView } from "@/native/bindings.gen";
import { LineCount, LineSummary } from "@/parts/orders/line-summary";
import { cn, EmptyState, Spinner } from "@/ui";
import { awaitedQty, piecesOn, useWaiting } from "../turns";
import type { Sale } from "../use-sale";
import { LineControls } from "./line-controls";

/** Waits for the frame, whose own layout it then reads, so that a tap lays the page out no sooner. */
const bringIntoView = (element: HTMLElement | null) => {
  if (element) requestAnimationFrame(() => element.scrollIntoView({ block: "nearest" }));
};

interface LinesProps {
  sale: Sale;
  order: OrderView;
  /** On a phone only what the kitchen has not seen can be changed. */
  atTable?: boolean;
  /** No line shows its controls unasked. */
  quiet?: boolean;
}

/** One line at a time shows its controls: the one that was tapped, else the newest while it is unsent. */
export function Lines({ sale, order, atTable = false, quiet = false }: LinesProps) {
  const t = useT("tessaron.order");
  const waiting = useWaiting();
  const newest = order.items.findLast((line) => line.status === "pending");
  const [tapped, setTapped] = useState<{ lineId?: string; newestId?: string }>();
  const tapHolds = tapped && tapped.newestId === newest?.id;
  const openId = tapHolds ? tapped.lineId : !quiet && newest?.id;

  if (order.items.length === 0 && waiting.length === 0) {
    return (
      <EmptyState
        icon={UtensilsCrossed}
        title={t("empty")}
        description={order.status === "open" && t("empty_hint")}
      />
    );
  }

  return (
    <ul className="flex flex-col gap-0.5">
      {order.items.map((line) => {
        const changeable = sale.editable && !isShare(line) && (atTable ? isUnseen(line) : isLive(line));
        const open = changeable && line.id === openId;
        const qty = awaitedQty(waiting, line.id) ?? line.qty;
        return (
          <li
            key={line.id}
            ref={open || qty !== line.qty ? bringIntoView : undefined}
            className={cn("rounded-xl", open && "bg-fg/5")}
          >
            <button
              type="button"
              className="flex min-h-11 w-full rounded-xl p-2 -outline-offset-2"
              disabled={!changeable}
              aria-expanded={changeable ? open : undefined}
              onClick={() => setTapped({ lineId: open ? undefined : line.id, newestId: newest?.id })}
            >
              <LineSummary line={line} order={order} qty={qty} />
            </button>
            {open && <LineControls sale={sale} order={order} line={line} qty={qty} atTable={atTable} />}
          </li>
        );
      })}
      <LinesToCome orderId={order.id} piecesShown={piecesOn(order)} />
    </ul>
  );
}

/** The items that were tapped and have not reached the order yet. */
export function LinesToCome({ orderId, piecesShown = 0 }: { orderId: string; piecesShown?: number }) {
  return useWaiting().map(
    (each) =>
      "name" in each &&
      each.orderId === orderId &&
      piecesShown <= (each.piecesBefore ?? piecesShown) && (
        <li
          key={each.id}
          ref={bringIntoView}
          aria-busy
          className="flex min-h-11 items-center gap-2.5 p-2 text-fg-muted"
        >
          <LineCount count={1} unsent />
          <span className="flex-1 truncate font-semibold">{each.name}</span>
          <Spinner />
        </li>
      ),
  );
}
