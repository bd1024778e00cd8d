import { useState } from "react";
import { useBusinessDate } from "@/domain/business-date";
import { useMoney } from "@/domain/money";
import { useMoneyEntry } from "@/domain/money-entry";
import { refundableMinor, refundsToday } from "@/domain/orders/describe";
import { submitOnOrder } from "@/domain/orders/submit";
import { useT } from "@/i18n";
import type { OrderView, TenderView } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { Banner, CommandDialog, toast } from "@/ui";
import { AmountPad } from "../amount-pad";
import { openRegisterQuery } from "../register";
import { ReasonField } from "./reason";

/** What a dialog about one payment of an order is given. */
export interface PaymentDialogProps {
  order: OrderView;
  tender: TenderView;
  onClose(): void;
}

interface RefundDialogProps extends PaymentDialogProps {
  /** How it was paid, which is how it goes back. */
  label: string;
}

/** Gives back a payment: all that is left of it, unless an amount is typed. */
export function RefundDialog({ order, tender, label, onClose }: RefundDialogProps) {
  const t = useT("tessaron.tender");
  const payment = useT("tessaron.payment");
  const money = useMoney();
  const entry = useMoneyEntry(order);
  const [typed, setTyped] = useState("");
  const [reason, setReason] = useState("");
  const today = useBusinessDate();

  const limitMinor = refundableMinor(tender);
  const amountMinor = entry.parse(typed) ?? limitMinor;
  const tooMuch = amountMinor > limitMinor;
  // The day may roll over while the dialog is open.
  const dayPassed = today !== undefined && !refundsToday(order, today);
  // Money goes back from an open register only, which may close while the dialog is open.
  const registerClosed = useNative(openRegisterQuery).data === null;
  const act = t("refund_amount", { amount: money(amountMinor, order) });

  async function refund() {
    const payload = { originalTenderId: tender.id, amountMinor, reason: reason.trim() };
    const outcome = await submitOnOrder("refund.apply", payload, act);
    if (outcome) toast.success(t("refunded", { amount: money(amountMinor, order) }));
    return outcome;
  }

  return (
    <CommandDialog
      destructive
      size="lg"
      title={t("refund_title", { method: label })}
      description={t("refund_limit", { amount: money(limitMinor, order) })}
      confirmLabel={act}
      ready={!tooMuch && !dayPassed && !registerClosed && amountMinor > 0 && reason.trim() !== ""}
      submit={refund}
      onClose={onClose}
    >
      {registerClosed && (
        <Banner tone="warn" title={payment("register_closed")}>
          {t("refund_register_closed")}
        </Banner>
      )}
      <div className="grid gap-5 sm:grid-cols-2">
        <AmountPad
          stamp={order}
          placeholderMinor={limitMinor}
          invalid={tooMuch}
          value={typed}
          onChange={setTyped}
        />
        <div className="flex flex-col gap-4">
          <ReasonField act="refund" value={reason} onChange={setReason} />
          {tooMuch && (
            <Banner tone="danger">{t("refund_too_much", { amount: money(limitMinor, order) })}</Banner>
          )}
          {dayPassed && <Banner tone="danger">{t("refund_same_day")}</Banner>}
        </div>
      </div>
    </CommandDialog>
  );
}
