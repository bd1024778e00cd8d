// One purchase line's quantity and price, for an order or for what a delivery brought of it.

import { useState } from "react";
import { plainQuantity, unitSymbol } from "@/domain/measures";
import { useMoneyFormat } from "@/domain/money";
import { shownMark } from "@/domain/money-format";
import { useCan } from "@/domain/session";
import { useT } from "@/i18n";
import { type PurchaseLine, textLimits } from "@/native/bindings.gen";
import { Button, Field, Input, Modal, Numpad, Segmented } from "@/ui";
import { draftComplaints, draftFaults, draftOf, type LineDraft, lineOf, switchCounting } from "./edited-line";

type Selected = "quantity" | "price";

export function LineEditor({
  line,
  packSize,
  digits,
  receipt = false,
  onDone,
  onRemove,
  onClose,
}: {
  line: PurchaseLine;
  /** What one pack of its unit holds, when it comes in packs. */
  packSize: number | null;
  digits: number;
  /** For what a delivery brought: no supplier item code. */
  receipt?: boolean;
  onDone(line: PurchaseLine): void;
  onRemove?: () => void;
  onClose(): void;
}) {
  const t = useT("tessaron.purchasing");
  const seesPrices = useCan("catalog.cost");
  const money = useMoneyFormat();
  const [draft, setDraft] = useState<LineDraft>(() => draftOf(line, packSize, digits));
  const [selected, setSelected] = useState<Selected>("quantity");
  const saved = lineOf(line, draft, packSize, digits);
  const faults = draftFaults(draft, packSize, digits);
  const complaints = draftComplaints(draft, faults, packSize, digits);
  const patch = (values: Partial<LineDraft>) => setDraft({ ...draft, ...values });
  const unit = unitSymbol(line.measure);
  const size = packSize ? `${plainQuantity(packSize)} ${unit}` : "";

  return (
    <Modal
      size="sm"
      title={line.name}
      onClose={onClose}
      onSubmit={() => saved && onDone(saved)}
      footer={
        <>
          {onRemove && (
            <Button variant="ghost" className="me-auto" onClick={onRemove}>
              {t("remove")}
            </Button>
          )}
          <Button type="submit" disabled={!saved}>
            {t("done")}
          </Button>
        </>
      }
    >
      {packSize ? (
        <>
          <Segmented
            aria-label={t("counting")}
            value={draft.inPacks ? "packs" : "measure"}
            onChange={() => setDraft(switchCounting(draft, packSize))}
            options={[
              { value: "packs", label: t("packs") },
              { value: "measure", label: t("in_measure", { unit }) },
            ]}
          />
          {draft.inPacks && (
            <p className="text-caption text-fg-muted">
              {t("pack_contains", { size: plainQuantity(packSize), unit })}
            </p>
          )}
        </>
      ) : null}
      {!receipt && (
        <Field label={t("supplier_sku")}>
          <Input
            limit={textLimits.commandText}
            value={draft.supplierSku}
            onValueChange={(supplierSku) => patch({ supplierSku })}
          />
        </Field>
      )}
      <div className="grid grid-cols-2 gap-3">
        <Field label={draft.inPacks ? t("packs") : t("quantity")} error={complaints.quantity}>
          <Input
            inputMode={draft.inPacks ? "numeric" : "decimal"}
            aria-invalid={faults.quantity || undefined}
            suffix={draft.inPacks ? undefined : unit}
            value={draft.quantity}
            onFocus={() => setSelected("quantity")}
            onValueChange={(quantity) => patch({ quantity })}
          />
        </Field>
        {seesPrices && (
          <Field
            label={draft.inPacks ? t("pack_price", { size }) : t("unit_price", { unit })}
            hint={draft.price.trim() === "" ? t("unknown") : undefined}
            error={complaints.price}
          >
            <Input
              inputMode="decimal"
              aria-invalid={faults.price || undefined}
              suffix={shownMark(money)}
              value={draft.price}
              onFocus={() => setSelected("price")}
              onValueChange={(price) => patch({ price })}
            />
          </Field>
        )}
      </div>
      <Numpad
        size="compact"
        hideActions
        keyboard={false}
        value={selected === "price" ? draft.price : draft.quantity}
        onChange={(typed) => patch(selected === "price" ? { price: typed } : { quantity: typed })}
        allowDecimal={selected === "price" ? digits > 0 : !draft.inPacks}
        maxDecimals={selected === "price" ? digits : 3}
      />
    </Modal>
  );
}
