import { useState } from "react";
import { useT } from "@/i18n";
import type { OrderView, TenderView } from "@/native/bindings.gen";
import { Banner, Button, Modal, Numpad, NumpadDisplay, toast, useSingleFlight } from "@/ui";
import { useMoney } from "../money";
import { useMoneyEntry } from "../money-entry";
import { refundableMinor } from "./describe";
import { ReasonField } from "./reason";
import { submitOnOrder } from "./submit";

interface RefundDialogProps {
  order: OrderView;
  tender: TenderView;
  /** How it was paid, which is how it goes back. */
  label: string;
  onClose(): void;
}

/** Gives back a payment: all that is left of it, unless an amount is typed. */
export function RefundDialog({ order, tender, label, onClose }: RefundDialogProps) {
  const t = useT("tessaron.tender");
  const money = useMoney();
  const entry = useMoneyEntry(order);
  const [typed, setTyped] = useState("");
  const [reason, setReason] = useState("");
  const { run, running } = useSingleFlight();

  const limitMinor = refundableMinor(tender);
  const amountMinor = entry.parse(typed) ?? limitMinor;
  const tooMuch = amountMinor > limitMinor;
  const act = t("refund_amount", { amount: money(amountMinor, order) });

  async function refund() {
    const payload = { originalTenderId: tender.id, amountMinor, reason: reason.trim() };
    if (!(await submitOnOrder("refund.apply", payload, act))) return;
    toast.success(t("refunded", { amount: money(amountMinor, order) }));
    onClose();
  }

  return (
    <Modal
      size="lg"
      title={t("refund_title", { method: label })}
      description={t("refund_limit", { amount: money(limitMinor, order) })}
      onClose={onClose}
      onSubmit={() => run("refund", refund)}
      footer={
        <Button
          type="submit"
          variant="destructive"
          size="lg"
          busy={running !== undefined}
          disabled={tooMuch || amountMinor <= 0 || !reason.trim()}
        >
          {act}
        </Button>
      }
    >
      <div className="grid gap-5 sm:grid-cols-2">
        <div className="flex flex-col gap-2">
          <NumpadDisplay
            value={typed}
            placeholder={entry.write(limitMinor)}
            unit={entry.mark}
            invalid={tooMuch}
          />
          <Numpad size="compact" hideActions value={typed} onChange={setTyped} {...entry.keys} />
        </div>
        <div className="flex flex-col gap-4">
          <ReasonField act="refund" value={reason} onChange={setReason} />
          {tooMuch && (
            <Banner tone="danger">{t("refund_too_much", { amount: money(limitMinor, order) })}</Banner>
          )}
        </div>
      </div>
    </Modal>
  );
}
