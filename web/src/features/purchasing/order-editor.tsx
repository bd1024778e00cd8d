import { ListPlus, Trash2 } from "lucide-react";
import { useState } from "react";
import { fieldOf } from "@/domain/binding";
import { quantityText } from "@/domain/measures";
import { reorderNeed, useStockUnitName } from "@/domain/stock";
import { submitWithApproval } from "@/domain/submit";
import { useT } from "@/i18n";
import {
  type PurchaseLine,
  type PurchaseSave,
  type StockUnitView,
  type Supplier,
  textLimits,
} from "@/native/bindings.gen";
import { Button, Field, IconButton, Input, ListRow, Modal, SearchField, Select, TextArea } from "@/ui";
import { LineEditor } from "./line-editor";

const MOST_LINES = 200;
const MOST_FOUND = 50;

export type OrderDraft = PurchaseSave;

/** A new line for a unit: its need, else a pack, else one of its measure; no prices. */
function newLine(unit: StockUnitView, name: string, needMilli?: number): PurchaseLine {
  return {
    id: crypto.randomUUID(),
    stockUnitId: unit.id,
    name,
    supplierSku: null,
    measure: unit.unit,
    qtyMilli: needMilli ?? unit.packMilli ?? 1000,
    packMilli: unit.packMilli,
    unitCostMinor: null,
    packCostMinor: null,
  };
}

/** The units that may go on an order: tracked, bought rather than made to order, and not on it yet. */
function orderable(units: StockUnitView[], lines: PurchaseLine[]): StockUnitView[] {
  return units.filter(
    (unit) =>
      unit.archivedAt === null &&
      unit.mode !== "expanded" &&
      !lines.some((line) => line.stockUnitId === unit.id),
  );
}

export function OrderEditor({
  draft,
  suppliers,
  units,
  digits,
  onSaved,
  onClose,
}: {
  draft: OrderDraft;
  suppliers: Supplier[];
  units: StockUnitView[];
  digits: number;
  onSaved(orderId: string): void;
  onClose(): void;
}) {
  const t = useT("tessaron.purchasing");
  const nameOf = useStockUnitName();
  const [order, setOrder] = useState(draft);
  const patch = (changes: Partial<typeof order>) => setOrder({ ...order, ...changes });
  const [editing, setEditing] = useState<{ line: PurchaseLine; isNew: boolean }>();
  const [query, setQuery] = useState("");
  const live = suppliers.filter(({ archived }) => !archived);
  const open = orderable(units, order.lines);
  const wanted = query.trim().toLowerCase();
  const found = wanted
    ? open.filter((unit) => nameOf(unit).toLowerCase().includes(wanted)).slice(0, MOST_FOUND)
    : [];
  const ready =
    live.some(({ id }) => id === order.supplierId) &&
    order.lines.length > 0 &&
    order.lines.length <= MOST_LINES;
  const packOf = (line: PurchaseLine) =>
    units.find(({ id }) => id === line.stockUnitId)?.packMilli ?? line.packMilli;

  function addNeeds() {
    const needed = open.flatMap((unit) => {
      const need = reorderNeed(unit)?.suggestMilli;
      return need === undefined ? [] : [newLine(unit, nameOf(unit), need)];
    });
    patch({ lines: [...order.lines, ...needed] });
  }

  function keep(line: PurchaseLine) {
    const lines = editing?.isNew
      ? [...order.lines, line]
      : order.lines.map((each) => (each.id === line.id ? line : each));
    patch({ lines });
    setEditing(undefined);
    setQuery("");
  }

  async function save() {
    if (await submitWithApproval("purchasing.order_save", order)) {
      onSaved(order.id);
      onClose();
    }
  }

  return (
    <Modal size="xl" title={t("draft")} onClose={onClose} act={{ label: t("save"), ready, run: save }}>
      <div className="grid grid-cols-2 gap-4 narrow:grid-cols-1">
        <Field label={t("supplier")}>
          <Select
            {...fieldOf(order, patch, "supplierId")}
            options={live.map(({ id, name }) => ({ value: id, label: name }))}
          />
        </Field>
        <Field label={t("reference")}>
          <Input
            limit={textLimits.commandText}
            value={order.reference}
            onValueChange={(reference) => patch({ reference })}
          />
        </Field>
      </div>
      <Field label={t("note")}>
        <TextArea
          limit={textLimits.commandText}
          value={order.note}
          onValueChange={(note) => patch({ note })}
        />
      </Field>
      <div className="flex flex-wrap items-end gap-2">
        <SearchField
          className="min-w-60 flex-1"
          placeholder={t("find_unit")}
          value={query}
          onChange={setQuery}
        />
        <Button variant="outline" icon={ListPlus} onClick={addNeeds}>
          {t("add_needs")}
        </Button>
      </div>
      {found.length > 0 && (
        <ul
          aria-label={t("found_units")}
          className="flex max-h-48 flex-col divide-y overflow-y-auto rounded-xl border"
        >
          {found.map((unit) => (
            <li key={unit.id}>
              <ListRow
                title={nameOf(unit)}
                onPress={() =>
                  setEditing({
                    line: newLine(unit, nameOf(unit), reorderNeed(unit)?.suggestMilli),
                    isNew: true,
                  })
                }
              />
            </li>
          ))}
        </ul>
      )}
      <p className="text-caption text-fg-muted">
        {t("line_count", { count: order.lines.length, most: MOST_LINES })}
      </p>
      <ul aria-label={t("lines")} className="flex flex-col divide-y rounded-xl border empty:hidden">
        {order.lines.map((line) => (
          <li key={line.id} className="flex items-center gap-2 pe-2">
            <button
              type="button"
              className="flex min-h-12 min-w-0 flex-1 items-center justify-between gap-3 px-4 text-start hover:bg-fg/4"
              onClick={() => setEditing({ line, isNew: false })}
            >
              <span className="truncate font-semibold">{line.name}</span>
              <span className="tabular-nums">{quantityText(line.qtyMilli, line.measure)}</span>
            </button>
            <IconButton
              icon={Trash2}
              label={t("remove")}
              onClick={() => patch({ lines: order.lines.filter(({ id }) => id !== line.id) })}
            />
          </li>
        ))}
      </ul>
      {editing && (
        <LineEditor
          line={editing.line}
          packSize={packOf(editing.line)}
          digits={digits}
          onDone={keep}
          onClose={() => setEditing(undefined)}
        />
      )}
    </Modal>
  );
}
