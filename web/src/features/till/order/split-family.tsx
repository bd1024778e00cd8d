import { Undo2 } from "lucide-react";
import { useMoney } from "@/domain/money";
import { dueMinor, orderNumberText } from "@/domain/orders/describe";
import { splitFamilyQuery } from "@/domain/orders/queries";
import { showOrder, useTill } from "@/domain/orders/till";
import { useT } from "@/i18n";
import type { OrderListRow, OrderView } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { Button, cn, Tile } from "@/ui";
import { act } from "../turns";
import { undoSplit } from "./order-actions";

/** The orders of one split, to move between them. */
export function SplitFamily({ order }: { order: OrderView }) {
  const t = useT("tessaron");
  const money = useMoney();
  const family = useNative(splitFamilyQuery(order.parentOrderId ?? order.id)).data ?? [];
  const untouched =
    family.length > 0 && family.every((part) => part.status === "open" && part.paidMinor <= 0);

  function state(part: OrderListRow) {
    if (part.status === "open") return money(dueMinor(part), order);
    return part.status === "closed" ? t("split.settled") : t(`status.${part.status}`);
  }

  const moveTo = (part: OrderListRow) =>
    showOrder(part.id, { paying: useTill.getState().paying && part.status === "open" });

  return (
    <nav
      aria-label={t("split.parts")}
      className="flex max-h-44 shrink-0 flex-col gap-1 overflow-y-auto border-b p-3 pb-2"
    >
      <div className="grid grid-cols-[repeat(auto-fit,minmax(4.5rem,1fr))] gap-1.5">
        {family.map((part) => (
          <Tile
            key={part.id}
            selected={part.id === order.id}
            className="flex-col items-center gap-0 p-1 text-caption"
            onClick={() => moveTo(part)}
          >
            <span className="text-fg-muted text-xs">{orderNumberText(part)}</span>{" "}
            <span className={cn("font-bold tabular-nums", part.status === "closed" && "text-status-ok-fg")}>
              {state(part)}
            </span>
          </Tile>
        ))}
      </div>
      {untouched && (
        <Button variant="ghost" size="sm" icon={Undo2} onClick={() => act("unsplit", () => undoSplit(order))}>
          {t("split.undo")}
        </Button>
      )}
    </nav>
  );
}
