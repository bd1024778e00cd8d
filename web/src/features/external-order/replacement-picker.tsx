// Picks what goes into the bag in place of a line that is not there: from the brand's own shelf.

import { useState } from "react";
import { useLocalized } from "@/domain/catalog/languages";
import { useCatalog } from "@/domain/catalog/published";
import type { BoardOrderItem } from "@/domain/external-order/board-order";
import { useMoney } from "@/domain/money";
import { useT } from "@/i18n";
import type { ExternalPickReplacement } from "@/native/bindings.gen";
import { Button, Modal, SearchField, Stepper } from "@/ui";

const MOST_SHOWN = 40;

export function ReplacementPicker({
  brand,
  line,
  onPick,
  onClose,
}: {
  brand: string;
  line: BoardOrderItem;
  onPick(replacement: ExternalPickReplacement): void;
  onClose(): void;
}) {
  const t = useT("tessaron.delivery");
  const money = useMoney();
  const localized = useLocalized();
  const catalog = useCatalog().data;
  const [search, setSearch] = useState("");
  const [qty, setQty] = useState(Math.max(1, line.quantity));
  const wanted = search.trim().toLowerCase();
  const offered = (catalog?.entries ?? [])
    .filter((entry) => entry.brand === brand && entry.item.active !== false && entry.item.inStock !== false)
    .map(({ item }) => ({ item, name: localized(item.name) }))
    .filter(({ name }) => wanted === "" || name.toLowerCase().includes(wanted))
    .slice(0, MOST_SHOWN);
  return (
    <Modal title={t("replace_title", { name: line.name })} description={t("replace_hint")} onClose={onClose}>
      <div className="flex flex-wrap items-center gap-2">
        <SearchField
          className="min-w-0 flex-1"
          aria-label={t("search")}
          value={search}
          onChange={setSearch}
        />
        <Stepper aria-label={t("replace_qty")} value={qty} min={1} onChange={setQty} />
      </div>
      <ul className="flex max-h-96 flex-col divide-y divide-border overflow-y-auto">
        {offered.map(({ item, name }) => (
          <li key={item.id}>
            <Button
              variant="ghost"
              className="w-full justify-between"
              onClick={() =>
                onPick({
                  forExternalId: line.externalId,
                  sku: item.id,
                  catalogItemId: item.id,
                  name,
                  qty,
                  unitPriceMinor: item.priceMinor,
                })
              }
            >
              <span className="truncate">{name}</span>
              <span className="tabular-nums">{money(item.priceMinor)}</span>
            </Button>
          </li>
        ))}
      </ul>
    </Modal>
  );
}
