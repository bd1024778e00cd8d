import type { BoardOrderItem } from "@/domain/external-order/board-order";
import { cn } from "@/ui";

/** An item's modifiers and its note, a line each beneath the item. */
export function ItemExtras({ item, className }: { item: BoardOrderItem; className?: string }) {
  return (
    <>
      {item.modifiers.map((modifier) => (
        <span key={modifier.externalId} className={cn("block text-caption", className)}>
          + {modifier.name}
        </span>
      ))}
      {item.notes && <span className={cn("block text-caption italic", className)}>{item.notes}</span>}
    </>
  );
}
