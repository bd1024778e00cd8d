import { useLocalized } from "@/domain/catalog/languages";
import type { CatalogEntry } from "@/domain/catalog/published";
import { useMoney } from "@/domain/money";
import { cn } from "@/ui";
import { isSameSelection } from "../document/selection";
import { useEditor } from "../editor-context";
import { AvailabilityMark, RouteMark } from "./item-marks";

export const ROW = "flex min-h-11 w-full min-w-0 items-center gap-2 rounded-lg text-start -outline-offset-2";

export const rowWash = (selected: boolean) => (selected ? "bg-primary-soft" : "hover:bg-fg/4");

/** An item in the tree or among the search's hits. */
export function ItemRow({ entry, note }: { entry: CatalogEntry; note?: string }) {
  const money = useMoney();
  const localized = useLocalized();
  const { selection, select } = useEditor();
  const { brand, section, item } = entry;
  const place = { brand, sectionId: section.id, itemId: item.id };
  const selected = isSameSelection(place, selection);

  return (
    <button
      type="button"
      aria-current={selected || undefined}
      className={cn(ROW, "px-2 py-1 text-caption", rowWash(selected))}
      onClick={() => select(place)}
    >
      <span className="min-w-16 flex-1">
        <span
          className={cn("block truncate", selected && "font-bold", item.active === false && "text-fg-subtle")}
        >
          {localized(item.name) || item.id}
        </span>
        {note && <span className="block truncate text-fg-muted text-xs">{note}</span>}
      </span>
      <AvailabilityMark item={item} compact />
      <RouteMark entry={entry} compact />
      <span className="min-w-12 shrink-0 text-end text-fg-muted tabular-nums">{money(item.priceMinor)}</span>
    </button>
  );
}
