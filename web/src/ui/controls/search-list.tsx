import { type KeyboardEvent, type ReactNode, useEffect, useId, useState } from "react";
import { cn } from "../cn";
import { FLOATING_ROW } from "../overlays/floating";
import { SearchField } from "./search-field";

interface SearchListProps<Item> {
  query: string;
  onQueryChange: (query: string) => void;
  placeholder?: string;
  /** What the query has found. */
  items: readonly Item[];
  itemKey: (item: Item) => string | number;
  renderItem: (item: Item) => ReactNode;
  onPick: (item: Item) => void;
  /** A line under the list: nothing found, more found. */
  note?: ReactNode;
}

/** A search box over its results. The arrow keys move through them and Enter picks. */
export function SearchList<Item>({
  query,
  onQueryChange,
  placeholder,
  items,
  itemKey,
  renderItem,
  onPick,
  note,
}: SearchListProps<Item>) {
  const listId = useId();
  const [position, setPosition] = useState(0);
  const active = items[position];
  const activeId = `${listId}-${position}`;

  useEffect(() => {
    document.getElementById(activeId)?.scrollIntoView({ block: "nearest" });
  }, [activeId]);

  function handleKey(event: KeyboardEvent) {
    if (active === undefined) return;
    if (event.key === "ArrowDown") setPosition((position + 1) % items.length);
    else if (event.key === "ArrowUp") setPosition((position + items.length - 1) % items.length);
    else if (event.key === "Enter") onPick(active);
    else return;
    event.preventDefault();
  }

  return (
    <div className="flex min-h-0 flex-col gap-1.5">
      <SearchField
        autoFocus
        role="combobox"
        aria-expanded={items.length > 0}
        aria-controls={listId}
        aria-activedescendant={active === undefined ? undefined : activeId}
        placeholder={placeholder}
        value={query}
        onKeyDown={handleKey}
        onChange={(text) => {
          setPosition(0);
          onQueryChange(text);
        }}
      />
      <div id={listId} role="listbox" className="min-h-0 overflow-y-auto empty:hidden">
        {items.map((item, index) => (
          <button
            key={itemKey(item)}
            id={`${listId}-${index}`}
            type="button"
            role="option"
            tabIndex={-1}
            aria-selected={index === position}
            className={cn(FLOATING_ROW, "w-full text-start hover:bg-fg/5 aria-selected:bg-fg/8")}
            onClick={() => onPick(item)}
          >
            {renderItem(item)}
          </button>
        ))}
      </div>
      {note && <p className="px-3 py-2 text-caption text-fg-muted">{note}</p>}
    </div>
  );
}
