import { Barcode } from "lucide-react";
import type { BoardOrder } from "@/domain/external-order/board-order";
import { useMoney } from "@/domain/money";
import { useT } from "@/i18n";
import { Button, cn } from "@/ui";
import { ItemExtras } from "./item-extras";
import { countOf, lineTotal, type PackingState, packedCount, replacementOf } from "./packing";
import { measureLabel } from "./times";

/** The lines of a store order with what has been packed of each, and the way into the packing. */
export function PackingList({
  order,
  packing,
  packedElsewhere,
  onOpen,
  onTakeOver,
}: {
  order: BoardOrder;
  packing?: PackingState;
  packedElsewhere?: string;
  onOpen?(): void;
  onTakeOver?(): void;
}) {
  const t = useT("tessaron.order_board");
  const money = useMoney();
  const { packed, total } = packedCount(order, packing);
  return (
    <section className="flex flex-col gap-1.5">
      <h3 className="font-bold">{t("packed_count", { packed, total })}</h3>
      <ul className="flex flex-col divide-y divide-border">
        {order.items.map((item) => {
          const count = countOf(packing, item.externalId);
          const unavailable = packing?.unavailable.includes(item.externalId) ?? false;
          const replacement = unavailable ? replacementOf(packing, item.externalId) : undefined;
          const weighed = packing?.packed.find((entry) => entry.externalId === item.externalId)?.qtyMilli;
          const mark = replacement
            ? "↔"
            : count >= item.quantity
              ? "✓"
              : count > 0
                ? `${count}/${item.quantity}`
                : "";
          return (
            <li key={item.externalId} className="flex gap-2 py-1">
              <span className="w-10 shrink-0 font-bold tabular-nums">{mark}</span>
              <div className={cn("min-w-0 flex-1", unavailable && !replacement && "text-fg-muted")}>
                <p className="font-semibold">
                  {item.quantity}× {item.name}
                  {unavailable && (
                    <span className="ms-2 font-bold text-status-danger-fg text-xs">
                      {replacement ? t("replaced") : t("not_available")}
                    </span>
                  )}
                </p>
                {item.measure && (
                  <p className="text-caption tabular-nums">
                    {measureLabel(item.measure.quantityMilli, item.measure.unit)}
                    {weighed != null && ` → ${measureLabel(weighed, item.measure.unit)}`}
                  </p>
                )}
                {replacement && (
                  <p className="text-caption">
                    → {replacement.qty}× {replacement.name} {money(replacement.unitPriceMinor)}
                  </p>
                )}
                <p className="text-caption text-fg-muted tabular-nums">
                  {money(item.unitPrice)} × {item.quantity} = {money(lineTotal(item))}
                  {item.gtin && (
                    <span className="ms-2 inline-flex items-center gap-1">
                      <Barcode aria-hidden className="size-3.5" />
                      {item.gtin}
                    </span>
                  )}
                </p>
                <ItemExtras item={item} />
              </div>
            </li>
          );
        })}
      </ul>
      {packedElsewhere ? (
        <div className="flex flex-wrap items-center gap-2">
          <span>🧺 {packedElsewhere}</span>
          {onTakeOver && (
            <Button size="sm" variant="outline" onClick={onTakeOver}>
              {t("take_over")}
            </Button>
          )}
        </div>
      ) : (
        onOpen && (
          <Button variant="outline" onClick={onOpen}>
            {t("pack_items", { packed, total })}
          </Button>
        )
      )}
    </section>
  );
}
