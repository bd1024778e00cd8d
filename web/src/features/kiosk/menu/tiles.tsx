// The pictures a guest taps: an entry of the menu, an item with its price and marks.

import { ImageOff, UtensilsCrossed } from "lucide-react";
import { useMoney } from "@/domain/money";
import { usePicture } from "@/domain/pictures";
import { useT } from "@/i18n";
import { AllergenMarks } from "@/parts/allergens";
import { cn } from "@/ui";
import { sellingOf, type WeekMoment } from "../guest/hours";
import type { MenuEntry, MenuItem } from "./menu";

export type Localize = (text: Record<string, string> | string | undefined) => string;

/** A picture from the device's cache: a placeholder while it loads, an icon when there is none. */
export function Picture({
  url,
  fallback,
  className,
}: {
  url?: string;
  fallback?: string;
  className?: string;
}) {
  // A skin's own picture is an address already; the venue's come from the device's cache.
  const source = usePicture(url, "full") ?? (url ? undefined : fallback);
  const Icon = url || fallback ? ImageOff : UtensilsCrossed;
  if (source) return <img src={source} alt="" draggable={false} className={cn("object-cover", className)} />;
  const loading = Boolean(url || fallback) && source === undefined;
  return (
    <div
      className={cn("grid place-items-center bg-fg/5 text-fg-subtle", loading && "animate-pulse", className)}
    >
      <Icon className="size-[2em]" />
    </div>
  );
}

interface EntryTileProps {
  entry: MenuEntry;
  localize: Localize;
  fallback?: string;
  compact: boolean;
  onOpen(): void;
}

export function EntryTile({ entry, localize, fallback, compact, onOpen }: EntryTileProps) {
  return (
    <button
      type="button"
      data-kiosk="category-tile"
      className="group flex flex-col overflow-hidden rounded-3xl border-2 border-border bg-surface text-start shadow-card transition active:scale-[0.98]"
      onClick={onOpen}
    >
      <Picture
        url={entry.imageUrl}
        fallback={fallback}
        className={cn("w-full", compact ? "aspect-[2/1]" : "aspect-[4/3]")}
      />
      <span className="p-[0.8em] font-bold text-[1.15em] leading-tight">
        {localize(entry.title) || entry.key}
      </span>
    </button>
  );
}

interface ItemTileProps {
  entry: MenuItem;
  localize: Localize;
  now: WeekMoment;
  compact: boolean;
  price: number;
  onOpen(): void;
}

export function ItemTile({ entry, localize, now, compact, price, onOpen }: ItemTileProps) {
  const t = useT("tessaron.kiosk");
  const money = useMoney();
  const { item } = entry;
  const selling = sellingOf(item, now);
  const available = selling.state === "available";
  const badge =
    selling.state === "sold-out"
      ? t("sold_out")
      : selling.state === "later"
        ? t("from_time", { time: selling.time })
        : selling.state === "not-now"
          ? t("not_sold_now")
          : undefined;
  return (
    <button
      type="button"
      data-kiosk="item-tile"
      data-state={available ? "available" : "sold-out"}
      disabled={!available}
      aria-disabled={!available}
      className={cn(
        "relative flex flex-col overflow-hidden rounded-3xl border-2 border-border bg-surface text-start shadow-card transition active:scale-[0.98]",
        !available && "cursor-not-allowed",
      )}
      onClick={available ? onOpen : undefined}
    >
      <Picture
        url={item.imageUrl}
        className={cn(
          "w-full",
          compact ? "aspect-[3/2]" : "aspect-[4/3]",
          !available && "opacity-50 grayscale",
        )}
      />
      {badge && (
        <span
          data-slot="status-badge"
          className="absolute start-[0.6em] top-[0.6em] rounded-pill bg-status-neutral-surface px-[0.7em] py-[0.25em] font-bold text-[0.85em] text-status-neutral-fg shadow-card"
        >
          {badge}
        </span>
      )}
      <span className="flex flex-1 flex-col gap-[0.35em] p-[0.8em]">
        <span data-kiosk="item-name" className="line-clamp-2 font-bold leading-tight">
          {localize(item.name) || item.id}
        </span>
        <span className="mt-auto flex items-end justify-between gap-[0.5em]">
          <span data-kiosk="item-price" className="font-bold text-[1.1em] text-primary tabular-nums">
            {money(price)}
          </span>
          <AllergenMarks slugs={item.allergens} limit={4} />
        </span>
      </span>
    </button>
  );
}
