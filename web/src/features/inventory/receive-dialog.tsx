import { Trash2 } from "lucide-react";
import { useMemo, useState } from "react";
import { fieldOf } from "@/domain/binding";
import { useLocalized } from "@/domain/catalog/languages";
import { useCatalog } from "@/domain/catalog/published";
import { useDates } from "@/domain/dates";
import { EXAMPLE_DATE, exampleQuantity } from "@/domain/examples";
import { plainQuantity, unitSymbol } from "@/domain/measures";
import { useMoney } from "@/domain/money";
import { useSetting } from "@/domain/settings";
import { deliveryFields } from "@/domain/stock";
import type { StockScan } from "@/domain/stock-scan";
import { submitWithApproval } from "@/domain/submit";
import { useT } from "@/i18n";
import { textLimits } from "@/native/bindings.gen";
import { MoneyInput } from "@/parts/amount-inputs";
import { Banner, Combobox, DateInput, Field, IconButton, Input, Modal, Segmented, toast } from "@/ui";
import {
  type Arrival,
  addArrival,
  type DeliveryLine,
  isLineReady,
  lineFaults,
  lineMilli,
  receiveLineOf,
} from "./goods-received";
import { useBrandLabel } from "./named";
import { ScanBox } from "./scan-box";
import { printGoodsReceived } from "./sheets";
import type { NamedUnit } from "./shelf";

function useFields() {
  const fields = useSetting(deliveryFields);
  return { cost: fields.includes("cost"), lot: fields.includes("lot"), expiry: fields.includes("expiry") };
}

/** Every catalog item of every brand, and every custom unit, as what a delivery may bring. */
function useGoods(rows: NamedUnit[]) {
  const catalog = useCatalog().data;
  const localized = useLocalized();
  const brandLabel = useBrandLabel();
  return useMemo(() => {
    const tracked = new Map(rows.map((row) => [row.unit.id, row]));
    const products = (catalog?.entries ?? []).map(({ brand, item }): [string, Arrival] => {
      const row = tracked.get(`item:${brand}:${item.id}`);
      const name = row?.name ?? localized(item.name);
      return [
        `item:${brand}:${item.id}`,
        {
          target: { brand, catalogItemId: item.id },
          name: brandLabel(brand, name),
          unit: row?.unit.unit ?? null,
          packMilli: row?.unit.packMilli ?? null,
          inPacks: true,
        },
      ];
    });
    const custom = rows
      .filter(
        ({ unit }) => unit.catalogItemId === null && unit.archivedAt === null && unit.mode !== "expanded",
      )
      .map(({ unit, name }): [string, Arrival] => [
        unit.id,
        { target: { stockUnitId: unit.id }, name, unit: unit.unit, packMilli: unit.packMilli, inPacks: true },
      ]);
    return new Map([...products, ...custom]);
  }, [rows, catalog, localized, brandLabel]);
}

export function ReceiveDialog({ rows, onClose }: { rows: NamedUnit[]; onClose(): void }) {
  const t = useT("tessaron.inventory");
  const { calendarDate: formatDate } = useDates();
  const money = useMoney();
  const fields = useFields();
  const goods = useGoods(rows);
  const [lines, setLines] = useState<DeliveryLine[]>([]);
  const [reference, setReference] = useState("");
  const ready = lines.length > 0 && lines.every((line) => isLineReady(line, fields));

  const add = (arrival: Arrival) => setLines((before) => addArrival(before, arrival, crypto.randomUUID()));
  const change = (key: string, patch: Partial<DeliveryLine>) =>
    setLines((before) => before.map((line) => (line.key === key ? { ...line, ...patch } : line)));

  function scanned(scan: StockScan): string | undefined {
    if (scan.kind === "unknown") return t("scan_unknown");
    if (scan.kind === "ambiguous") return t("scan_ambiguous");
    const id = scan.kind === "unit" ? scan.unit.id : `item:${scan.brand}:${scan.catalogItemId}`;
    const known = goods.get(id);
    if (!known) return t("scan_unknown");
    const viaPack = scan.kind === "unit" && scan.viaPack;
    add({
      ...known,
      inPacks: viaPack,
      lot: fields.lot ? scan.lot : undefined,
      expiresOn: fields.expiry ? scan.expiresOn : undefined,
    });
    return undefined;
  }

  async function receive() {
    const sent = lines.map((line) => receiveLineOf(line, fields));
    const trimmed = reference.trim() || undefined;
    if (
      !(await submitWithApproval("inventory.receive", {
        lines: sent,
        ...(trimmed && { reference: trimmed }),
      }))
    )
      return;
    const received = lines.map((line, index) => {
      const { unitCostMinor, lot, expiresAt } = sent[index] ?? {};
      return {
        name: line.name,
        unit: unitSymbol(line.unit),
        qtyMilli: lineMilli(line) ?? 0,
        unitCost: typeof unitCostMinor === "number" ? money(unitCostMinor) : undefined,
        lot: lot ?? undefined,
        expires: expiresAt ?? undefined,
      };
    });
    onClose();
    toast.success(t("received", { count: lines.length }), {
      action: {
        label: t("goods_received_action"),
        onClick: () => void printGoodsReceived(received, trimmed),
      },
    });
  }

  const options = [...goods].map(([value, { name }]) => ({ value, label: name }));
  return (
    <Modal
      size="xl"
      title={t("receive_title")}
      onClose={onClose}
      act={{ label: t("receive_confirm"), ready, run: receive }}
    >
      <div className="grid grid-cols-2 gap-4 narrow:grid-cols-1">
        <Field label={t("add_line")}>
          <Combobox
            value={null}
            options={options}
            placeholder={t("add_line_placeholder")}
            onChange={(value) => {
              const picked = goods.get(value);
              if (picked) add(picked);
            }}
          />
        </Field>
        <ScanBox units={rows.map(({ unit }) => unit)} onScan={scanned} />
      </div>
      {lines.length === 0 ? (
        <p className="py-6 text-center text-fg-muted">{t("no_lines")}</p>
      ) : (
        <ul className="flex flex-col divide-y rounded-xl border" aria-label={t("lines")}>
          {lines.map((line) => (
            <LineRow
              key={line.key}
              line={line}
              fields={fields}
              onChange={(patch) => change(line.key, patch)}
              onRemove={() => setLines((before) => before.filter(({ key }) => key !== line.key))}
            />
          ))}
        </ul>
      )}
      {lines.length > 0 && !ready && (
        <Banner tone="warn">
          {t("line_not_ready", { example: exampleQuantity(), date: formatDate(EXAMPLE_DATE) })}
        </Banner>
      )}
      <Field label={t("reference")}>
        <Input limit={textLimits.commandText} value={reference} onValueChange={setReference} />
      </Field>
    </Modal>
  );
}

function LineRow({
  line,
  fields,
  onChange,
  onRemove,
}: {
  line: DeliveryLine;
  fields: { cost: boolean; lot: boolean; expiry: boolean };
  onChange(patch: Partial<DeliveryLine>): void;
  onRemove(): void;
}) {
  const t = useT("tessaron.inventory");
  const { calendarDate: formatDate } = useDates();
  const size = line.packMilli ? `${plainQuantity(line.packMilli)} ${unitSymbol(line.unit)}` : "";
  const faults = lineFaults(line, fields);
  return (
    <li className="flex flex-wrap items-end gap-3 p-3" aria-label={line.name}>
      <div className="min-w-40 flex-1 self-center">
        <p className="truncate font-semibold">{line.name}</p>
        {line.packMilli ? (
          <Segmented
            aria-label={t("counting")}
            className="mt-1"
            value={line.inPacks ? "packs" : "pieces"}
            onChange={(mode) => onChange({ inPacks: mode === "packs" })}
            options={[
              { value: "pieces", label: t("pieces") },
              { value: "packs", label: t("packs_of", { size }) },
            ]}
          />
        ) : null}
      </div>
      <Field
        label={t("quantity")}
        className="w-28"
        error={
          faults.quantity &&
          line.quantity.trim() !== "" &&
          t(line.inPacks && line.packMilli ? "fault_whole_packs" : "fault_quantity", {
            example: exampleQuantity(),
          })
        }
      >
        <Input
          inputMode="decimal"
          aria-invalid={faults.quantity || undefined}
          value={line.quantity}
          onValueChange={(quantity) => onChange({ quantity })}
        />
      </Field>
      {fields.cost && (
        <Field label={t(line.inPacks && line.packMilli ? "pack_cost" : "unit_cost")} className="w-32">
          <MoneyInput
            min={0}
            aria-invalid={faults.cost || undefined}
            {...fieldOf(line, onChange, "costMinor")}
          />
        </Field>
      )}
      {fields.lot && (
        <Field label={t("lot")} className="w-32">
          <Input limit={32} value={line.lot} onValueChange={(lot) => onChange({ lot })} />
        </Field>
      )}
      {fields.expiry && (
        <Field
          label={t("expiry")}
          className="w-36"
          error={faults.expiry && t("fault_expiry", { example: formatDate(EXAMPLE_DATE) })}
        >
          <DateInput value={line.expiresAt} onChange={(expiresAt) => onChange({ expiresAt })} />
        </Field>
      )}
      <IconButton icon={Trash2} label={t("remove_line")} onClick={onRemove} />
    </li>
  );
}
