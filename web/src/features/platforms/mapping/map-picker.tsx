// Picks the catalog item that a platform item is mapped to: searched by name, id or section.

import { useState } from "react";
import { usePicture } from "@/domain/pictures";
import { useT } from "@/i18n";
import type { PosItem } from "@/services/order-bridge/reconcile";
import { Button, SearchList } from "@/ui";

function Entry({ entry }: { entry: PosItem }) {
  const picture = usePicture(entry.item.imageUrl);
  const unavailable = entry.item.inStock === false || entry.item.active === false;
  return (
    <span className="flex items-center gap-2">
      {picture ? (
        <img src={picture} alt="" className="size-8 shrink-0 rounded object-cover" />
      ) : (
        <span className="size-8 shrink-0 rounded bg-fg/5" />
      )}
      <span className="flex min-w-0 flex-col">
        <span className={unavailable ? "truncate text-fg-muted line-through" : "truncate"}>{entry.name}</span>
        <span className="truncate text-caption text-fg-muted">
          {entry.section} · {entry.item.id}
        </span>
      </span>
    </span>
  );
}

interface MapPickerProps {
  entries: readonly PosItem[];
  /** A suggestion that preselects its item. */
  query?: string;
  disabled?: boolean;
  onPick(itemId: string): void;
}

export function MapPicker({ entries, query: suggested = "", disabled, onPick }: MapPickerProps) {
  const t = useT("tessaron.delivery_mapping");
  const [open, setOpen] = useState(false);
  const [query, setQuery] = useState(suggested);
  if (!open)
    return (
      <Button
        variant="outline"
        size="sm"
        className="self-start"
        disabled={disabled}
        onClick={() => {
          setQuery(suggested);
          setOpen(true);
        }}
      >
        {t("map_to")}
      </Button>
    );
  const wanted = query.trim().toLowerCase();
  const found = entries.filter(({ item, name, section }) =>
    [name, item.id, section].some((text) => text.toLowerCase().includes(wanted)),
  );
  return (
    <div className="max-w-lg rounded-xl border bg-surface-elevated p-2">
      <SearchList
        query={query}
        onQueryChange={setQuery}
        placeholder={t("picker_search")}
        items={found.slice(0, 30)}
        itemKey={({ item }) => item.id}
        renderItem={(entry) => <Entry entry={entry} />}
        onPick={({ item }) => {
          setOpen(false);
          onPick(item.id);
        }}
        note={found.length === 0 ? t("picker_empty") : undefined}
      />
    </div>
  );
}
