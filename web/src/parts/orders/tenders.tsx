// The payments of an order, and what can still be done to one.

import { ReceiptText, Undo2 } from "lucide-react";
import { type ReactNode, useState } from "react";
import { useBusinessDate } from "@/domain/business-date";
import { owesFiscalNumber } from "@/domain/fiscal-device/configuration";
import { useMoney } from "@/domain/money";
import { refundableMinor, refundsToday } from "@/domain/orders/describe";
import { submitOnOrder } from "@/domain/orders/submit";
import { paymentMethods } from "@/domain/pricing/payment-methods";
import { getSetting } from "@/domain/settings";
import { t, useT } from "@/i18n";
import type { OrderView, TenderView } from "@/native/bindings.gen";
import { ask, Button, IconButton, Modal, useSingleFlight } from "@/ui";
import { CommandTextField } from "../command-text";
import { AmountRow } from "./adjustments";
import { RefundDialog } from "./refund-dialog";

/** The venue's name for the way in which it was paid. */
export function tenderLabel({ method, methodId }: Pick<TenderView, "method" | "methodId">): string {
  return (
    getSetting(paymentMethods).find(({ id }) => id === methodId)?.label ?? t(`tessaron.method.${method}`)
  );
}

interface TendersProps {
  order: OrderView;
  /** Further buttons of a payment's row. */
  actionsOf?(tender: TenderView): ReactNode;
}

export function Tenders({ order, actionsOf }: TendersProps) {
  const t = useT("tessaron.tender");
  const money = useMoney();
  const today = useBusinessDate();
  const settled = order.status !== "open";
  const refundable = order.tenders.filter((tender) => settled && refundableMinor(tender) > 0);
  const refundsNow = refundsToday(order, today);

  function facts(tender: TenderView) {
    const amounts = {
      change: tender.changeMinor,
      rounding: tender.roundingMinor,
      tip: tender.tipMinor,
      refunded: tender.refundedMinor,
    };
    const texts = Object.entries(amounts)
      .filter(([, minor]) => minor !== 0)
      .map(([fact, minor]) => t(fact, { amount: money(minor, order) }));
    if (tender.fiscalReceiptRef) texts.push(t("fiscal_receipt", { reference: tender.fiscalReceiptRef }));
    else if (owesFiscalNumber(tender)) texts.push(t("fiscal_missing"));
    return texts.join(" · ");
  }

  const refund = (tender: TenderView) =>
    ask((close) => (
      <RefundDialog order={order} tender={tender} label={tenderLabel(tender)} onClose={close} />
    ));

  const rows = order.tenders.map((tender) => (
    <AmountRow
      key={tender.id}
      label={tenderLabel(tender)}
      detail={facts(tender)}
      amount={money(tender.amountMinor, order)}
      action={
        <>
          {actionsOf?.(tender)}
          {tender.fiscalPath && !tender.fiscalReceiptRef && (
            <IconButton
              icon={ReceiptText}
              label={t("record_fiscal")}
              onClick={() => ask((close) => <FiscalReceiptDialog tender={tender} onClose={close} />)}
            />
          )}
          {refundsNow && refundable.includes(tender) && (
            <Button variant="ghost" size="sm" icon={Undo2} onClick={() => refund(tender)}>
              {t("refund_amount", { amount: money(refundableMinor(tender), order) })}
            </Button>
          )}
        </>
      }
    />
  ));
  return (
    <>
      {rows}
      {today && !refundsNow && refundable.length > 0 && (
        <p className="py-1 text-caption text-fg-muted">{t("refund_same_day")}</p>
      )}
    </>
  );
}

function FiscalReceiptDialog({ tender, onClose }: { tender: TenderView; onClose(): void }) {
  const t = useT();
  const [reference, setReference] = useState("");
  const { run, running } = useSingleFlight();
  const payload = { tenderId: tender.id, fiscalReceiptRef: reference.trim() };

  async function record() {
    if (await submitOnOrder("tender.fiscalize", payload)) onClose();
  }

  return (
    <Modal
      size="sm"
      title={t("tessaron.tender.record_fiscal")}
      onClose={onClose}
      onSubmit={() => run("record", record)}
      footer={
        <Button type="submit" disabled={!payload.fiscalReceiptRef} busy={running !== undefined}>
          {t("common.save")}
        </Button>
      }
    >
      <CommandTextField
        label={t("tessaron.tender.fiscal_number")}
        hint={t("tessaron.tender.fiscal_number_hint")}
        value={reference}
        onChange={setReference}
      />
    </Modal>
  );
}
