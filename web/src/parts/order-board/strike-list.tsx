import { useState } from "react";
import { withMember } from "@/base/sets";
import type { BoardOrder } from "@/domain/external-order/board-order";
import { cn } from "@/ui";
import { ItemExtras } from "./item-extras";

/** A restaurant order's dishes; a tap strikes one off on this card alone. */
export function StrikeList({ order }: { order: BoardOrder }) {
  const [struck, setStruck] = useState<ReadonlySet<string>>(new Set());
  const toggle = (id: string) => setStruck((now) => withMember(now, id, !now.has(id)));
  return (
    <ul className="flex flex-col gap-1">
      {order.items.map((item) => {
        const done = struck.has(item.externalId);
        return (
          <li key={item.externalId}>
            <button
              type="button"
              aria-pressed={done}
              className={cn(
                "flex min-h-11 w-full items-start gap-2 rounded-lg px-2 py-1 text-start hover:bg-fg/5 active:scale-[0.97]",
                done && "text-fg-muted line-through",
              )}
              onClick={() => toggle(item.externalId)}
            >
              <span className="w-5 shrink-0 font-bold">{done ? "✓" : ""}</span>
              <span className="min-w-0 flex-1">
                <span className="font-semibold">
                  {item.quantity}× {item.name}
                </span>
                <ItemExtras item={item} />
              </span>
            </button>
          </li>
        );
      })}
    </ul>
  );
}
