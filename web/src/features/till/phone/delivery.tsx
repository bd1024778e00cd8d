import { useState } from "react";
import { fieldOf } from "@/domain/binding";
import { quantityText } from "@/domain/measures";
import { getSetting, useSetting } from "@/domain/settings";
import { slots } from "@/domain/slots";
import { deliveryFields } from "@/domain/stock";
import { submitWithApproval } from "@/domain/submit";
import { useT } from "@/i18n";
import { type PurchaseOrder, textLimits } from "@/native/bindings.gen";
import { MoneyInput } from "@/parts/amount-inputs";
import { CommandTextField } from "@/parts/command-text";
import { Slot } from "@/parts/slot";
import {
  Badge,
  Button,
  confirm,
  Field,
  Input,
  Page,
  PageFooter,
  PageHeader,
  Sheet,
  toast,
  useSingleFlight,
} from "@/ui";
import {
  type Arrival,
  type DeliveryLine,
  elsewhereMilli,
  type Goods,
  lineToEdit,
  problemOf,
  receiveLine,
  type Scanned,
} from "./delivery-lines";
import { milliOf } from "./keyed-quantity";
import { QuantityPad } from "./quantity";
import { StockList } from "./stock-list";

function book(order: PurchaseOrder | undefined, lines: DeliveryLine[], reference: string | undefined) {
  if (!order) {
    return submitWithApproval("inventory.receive", {
      lines: lines.map(({ goods, arrival }) => receiveLine(goods, arrival)),
      reference,
    });
  }
  return submitWithApproval("purchasing.receive", {
    purchaseOrderId: order.id,
    expectedRevision: order.revision,
    reference,
    lines: lines.map(({ goods, arrival }) => ({
      purchaseLineId: goods.id,
      delivery: receiveLine(goods, arrival),
    })),
  });
}

/** A row of the list: goods, and the delivery's line of one lot of them once it has one. */
interface Row {
  id: string;
  name: string;
  goods: Goods;
  line?: DeliveryLine;
}

/** Gathers the lines of one delivery and books them together. */
export function Delivery({
  order,
  goods,
  onClose,
}: {
  order?: PurchaseOrder;
  goods: Goods[];
  onClose(): void;
}) {
  const t = useT("tessaron.stock");
  const [lines, setLines] = useState<DeliveryLine[]>([]);
  const [editing, setEditing] = useState<DeliveryLine>();
  const [reference, setReference] = useState("");
  const { run, running } = useSingleFlight();

  function edit(picked: Goods | undefined, scanned: Scanned = {}) {
    if (!picked) return;
    const fields = getSetting(deliveryFields);
    const scanFields = { lot: fields.includes("lot"), expiry: fields.includes("expiry") };
    setEditing(lineToEdit(lines, picked, scanned, scanFields, () => crypto.randomUUID()));
  }

  function finishEditing(kept: DeliveryLine[]) {
    const at = lines.findIndex((line) => line.key === editing?.key);
    setLines(at < 0 ? [...lines, ...kept] : lines.toSpliced(at, 1, ...kept));
    setEditing(undefined);
  }

  async function receive() {
    if (!(await book(order, lines, reference.trim() || undefined))) return;
    toast.success(t("received", { count: lines.length }));
    onClose();
  }

  async function leave() {
    const question = { title: t("abandon_question"), confirmLabel: t("abandon"), destructive: true };
    if (lines.length === 0 || (await confirm(question))) onClose();
  }

  // Goods that arrived in several lots show a row for each, so that every lot can be seen and changed.
  const rows: Row[] = goods.flatMap((each) => {
    const ofGoods = lines.filter((line) => line.goods.id === each.id);
    if (ofGoods.length === 0) return [{ id: each.id, name: each.name, goods: each }];
    return ofGoods.map((line, index) => ({
      id: index === 0 ? each.id : `${each.id}/${line.key}`,
      name: each.name,
      goods: each,
      line,
    }));
  });

  function describe({ goods: { ordered, unit }, line }: Row) {
    const lot = line?.arrival.lot.trim();
    return [
      ordered && t("outstanding", { amount: quantityText(ordered.outstandingMilli, unit) }),
      lot && `${t("lot")}: ${lot}`,
    ]
      .filter(Boolean)
      .join(" · ");
  }

  function arrived({ goods: { unit }, line }: Row) {
    return line && <Badge tone="ok">+{quantityText(milliOf(line.arrival.quantity) ?? 0, unit)}</Badge>;
  }

  return (
    <Page>
      <PageHeader
        title={order?.supplier.name ?? t("without_order")}
        description={order?.reference}
        onBack={leave}
      />
      <StockList<Row>
        rows={rows}
        describe={describe}
        trailing={arrived}
        onPick={(row) => (row.line ? setEditing(row.line) : edit(row.goods))}
        scanner={
          <Slot
            of={slots.stockScanner}
            purpose="delivery"
            stockUnitIds={goods.map(({ stockUnitId }) => stockUnitId)}
            onFound={(found) =>
              edit(
                goods.find(({ stockUnitId }) => stockUnitId === found.stockUnitId),
                found,
              )
            }
          />
        }
      />
      <PageFooter>
        <Input
          limit={textLimits.commandText}
          aria-label={t("reference")}
          placeholder={t("reference")}
          value={reference}
          onValueChange={setReference}
        />
        <Button
          size="xl"
          className="w-full"
          disabled={lines.length === 0}
          busy={running !== undefined}
          onClick={() => run("receive", receive)}
        >
          {t("receive_lines", { count: lines.length })}
        </Button>
      </PageFooter>
      {editing && (
        <ArrivalSheet
          {...editing}
          elsewhere={elsewhereMilli(lines, editing)}
          onChange={(arrival) => setEditing({ ...editing, arrival })}
          onKeep={() => finishEditing([editing])}
          onRemove={lines.some(({ key }) => key === editing.key) ? () => finishEditing([]) : undefined}
          onClose={() => setEditing(undefined)}
        />
      )}
    </Page>
  );
}

interface ArrivalSheetProps extends DeliveryLine {
  /** What the delivery's other lines of these goods bring. */
  elsewhere: number;
  onChange(arrival: Arrival): void;
  onKeep(): void;
  onRemove: (() => void) | undefined;
  onClose(): void;
}

function ArrivalSheet({ goods, arrival, elsewhere, onChange, onKeep, onRemove, onClose }: ArrivalSheetProps) {
  const t = useT();
  const fields = useSetting(deliveryFields);
  const { ordered, unit } = goods;
  const problem = problemOf(goods, arrival, elsewhere);
  const change = (patch: Partial<Arrival>) => onChange({ ...arrival, ...patch });

  return (
    <Sheet
      side="bottom"
      title={goods.name}
      description={
        ordered && t("tessaron.stock.outstanding", { amount: quantityText(ordered.outstandingMilli, unit) })
      }
      onClose={onClose}
      footer={
        <>
          {onRemove && (
            <Button variant="ghost" onClick={onRemove}>
              {t("common.remove")}
            </Button>
          )}
          <Button size="xl" disabled={problem !== undefined} onClick={onKeep}>
            {t(problem === "more_than_ordered" ? "tessaron.stock.more_than_ordered" : "common.done")}
          </Button>
        </>
      }
    >
      <QuantityPad
        {...fieldOf(arrival, change, "quantity")}
        unit={unit}
        packMilli={ordered ? undefined : goods.packMilli}
        invalid={problem === "more_than_ordered"}
      />
      <div className="grid grid-cols-2 gap-3 empty:hidden">
        {fields.includes("lot") && (
          <CommandTextField label={t("tessaron.stock.lot")} {...fieldOf(arrival, change, "lot")} />
        )}
        {fields.includes("expiry") && (
          <Field
            label={t("tessaron.stock.expiry")}
            error={problem === "bad_expiry" && t("tessaron.stock.bad_expiry")}
          >
            <Input
              placeholder={t("tessaron.stock.expiry_pattern")}
              value={arrival.expiresAt}
              onValueChange={(expiresAt) => change({ expiresAt })}
            />
          </Field>
        )}
        {fields.includes("cost") && !ordered && (
          <Field
            label={t(arrival.quantity.packMilli ? "tessaron.stock.pack_cost" : "tessaron.stock.unit_cost")}
          >
            <MoneyInput {...fieldOf(arrival, change, "costMinor")} />
          </Field>
        )}
      </div>
    </Sheet>
  );
}
