import { useState } from "react";
import { isCalendarDate } from "@/domain/calendar";
import { useDates } from "@/domain/dates";
import { EXAMPLE_DATE } from "@/domain/examples";
import { quantityText } from "@/domain/measures";
import { useSetting } from "@/domain/settings";
import { deliveryFields } from "@/domain/stock";
import { submitWithApproval } from "@/domain/submit";
import { useT } from "@/i18n";
import {
  type PurchaseLine,
  type PurchaseOrder,
  type PurchasingView,
  type StockUnitView,
  textLimits,
} from "@/native/bindings.gen";
import { Badge, DateInput, Field, Input, Modal } from "@/ui";
import { outstandingOf } from "./amounts";
import { LineEditor } from "./line-editor";

interface Chosen {
  line: PurchaseLine;
  lot: string;
  expiresAt: string;
}

export function ReceivingDialog({
  book,
  order,
  units,
  onReceived,
  onClose,
}: {
  book: PurchasingView;
  order: PurchaseOrder;
  units: StockUnitView[];
  onReceived(): void;
  onClose(): void;
}) {
  const t = useT("tessaron.purchasing");
  const inventory = useT("tessaron.inventory");
  const { calendarDate: formatDate } = useDates();
  const fields = useSetting(deliveryFields);
  const [chosen, setChosen] = useState<Record<string, Chosen>>({});
  const [editing, setEditing] = useState<PurchaseLine>();
  const [reference, setReference] = useState("");
  const awaited = order.lines
    .map((line) => ({ line, outstandingMilli: outstandingOf(book, order, line) }))
    .filter(({ outstandingMilli }) => outstandingMilli > 0);
  const picks = awaited.flatMap(({ line, outstandingMilli }) => {
    const pick = chosen[line.id];
    return pick ? [{ ...pick, outstandingMilli }] : [];
  });
  const ready =
    picks.length > 0 &&
    picks.every(
      ({ line, outstandingMilli, expiresAt }) =>
        line.qtyMilli <= outstandingMilli && (expiresAt.trim() === "" || isCalendarDate(expiresAt.trim())),
    );

  const packOf = (line: PurchaseLine) =>
    units.find(({ id }) => id === line.stockUnitId)?.packMilli ?? line.packMilli;

  function choose(line: PurchaseLine) {
    setChosen({ ...chosen, [line.id]: { lot: "", expiresAt: "", ...chosen[line.id], line } });
    setEditing(undefined);
  }

  function unchoose(id: string) {
    const { [id]: _, ...rest } = chosen;
    setChosen(rest);
    setEditing(undefined);
  }

  async function receive() {
    const lines = picks.map(({ line, lot, expiresAt }) => {
      const [trimmedLot, expiry] = [
        fields.includes("lot") ? lot.trim() : "",
        fields.includes("expiry") ? expiresAt.trim() : "",
      ];
      return {
        purchaseLineId: line.id,
        delivery: {
          stockUnitId: line.stockUnitId,
          qtyMilli: line.qtyMilli,
          ...(trimmedLot && { lot: trimmedLot }),
          ...(expiry && { expiresAt: expiry }),
          ...(line.packMilli !== null && { packMilli: line.packMilli }),
          ...(line.packCostMinor !== null && { packCostMinor: line.packCostMinor }),
          ...(line.unitCostMinor !== null && { unitCostMinor: line.unitCostMinor }),
        },
      };
    });
    const payload = {
      purchaseOrderId: order.id,
      expectedRevision: order.revision,
      reference: reference.trim() || null,
      lines,
    };
    if (await submitWithApproval("purchasing.receive", payload)) {
      onReceived();
      onClose();
    }
  }

  return (
    <Modal
      size="lg"
      title={inventory("receive_title")}
      description={t("receive_hint")}
      onClose={onClose}
      act={{ label: inventory("receive_confirm"), ready, run: receive }}
    >
      <ul aria-label={t("lines")} className="flex flex-col divide-y rounded-xl border">
        {awaited.map(({ line, outstandingMilli }) => {
          const pick = chosen[line.id];
          const over = pick && pick.line.qtyMilli > outstandingMilli;
          const expiryBad = pick && pick.expiresAt.trim() !== "" && !isCalendarDate(pick.expiresAt.trim());
          return (
            <li key={line.id} aria-label={line.name} className="flex flex-col gap-2 p-3">
              <button
                type="button"
                className="flex min-h-11 items-center gap-3 text-start"
                onClick={() =>
                  setEditing(
                    pick?.line ?? {
                      ...line,
                      qtyMilli: outstandingMilli,
                      unitCostMinor: null,
                      packCostMinor: null,
                    },
                  )
                }
              >
                <span className="min-w-0 flex-1 truncate font-semibold">{line.name}</span>
                {over && <Badge tone="danger">{t("more_than_outstanding")}</Badge>}
                <span className="tabular-nums">
                  {pick ? quantityText(pick.line.qtyMilli, line.measure) : "—"} /{" "}
                  {quantityText(outstandingMilli, line.measure)}
                </span>
              </button>
              {pick && (fields.includes("lot") || fields.includes("expiry")) && (
                <div className="grid grid-cols-2 gap-3">
                  {fields.includes("lot") && (
                    <Field label={inventory("lot")}>
                      <Input
                        limit={32}
                        value={pick.lot}
                        onValueChange={(lot) => setChosen({ ...chosen, [line.id]: { ...pick, lot } })}
                      />
                    </Field>
                  )}
                  {fields.includes("expiry") && (
                    <Field
                      label={inventory("expiry")}
                      error={expiryBad && inventory("expiry_bad", { example: formatDate(EXAMPLE_DATE) })}
                    >
                      <DateInput
                        value={pick.expiresAt}
                        onChange={(expiresAt) => setChosen({ ...chosen, [line.id]: { ...pick, expiresAt } })}
                      />
                    </Field>
                  )}
                </div>
              )}
            </li>
          );
        })}
      </ul>
      <Field label={t("reference")}>
        <Input limit={textLimits.commandText} value={reference} onValueChange={setReference} />
      </Field>
      {editing && (
        <LineEditor
          receipt
          line={editing}
          packSize={packOf(editing)}
          digits={order.currencyDigits}
          onDone={choose}
          onRemove={chosen[editing.id] ? () => unchoose(editing.id) : undefined}
          onClose={() => setEditing(undefined)}
        />
      )}
    </Modal>
  );
}
