import { useState } from "react";
import { useMoney } from "@/domain/money";
import { useMoneyEntry } from "@/domain/money-entry";
import { submitOnOrder } from "@/domain/orders/submit";
import { useT } from "@/i18n";
import { AmountPad } from "@/parts/amount-pad";
import { ReasonField } from "@/parts/orders/reason";
import type { PaymentDialogProps } from "@/parts/orders/refund-dialog";
import { tenderLabel } from "@/parts/orders/tenders";
import { CommandDialog } from "@/ui";

/** Sets a payment's tip anew. Taking some of it away needs a reason. */
export function TipDialog({ order, tender, onClose }: PaymentDialogProps) {
  const t = useT("tessaron.orders");
  const money = useMoney();
  const entry = useMoneyEntry(order);
  const [typed, setTyped] = useState("");
  const [reason, setReason] = useState("");

  const amountMinor = entry.parse(typed) ?? tender.tipMinor;
  const lowered = amountMinor < tender.tipMinor;
  const payload = { tenderId: tender.id, amountMinor, reason: lowered ? reason.trim() : undefined };
  const title = t("tip_title", { method: tenderLabel(tender) });

  return (
    <CommandDialog
      title={title}
      description={t("tip_hint", { amount: money(tender.tipMinor, order) })}
      confirmLabel={t("tip_confirm")}
      ready={amountMinor !== tender.tipMinor && payload.reason !== ""}
      submit={() => submitOnOrder("tender.set_tip", payload, title)}
      onClose={onClose}
    >
      <AmountPad
        label={t("tip")}
        stamp={order}
        placeholderMinor={tender.tipMinor}
        value={typed}
        onChange={setTyped}
      />
      {lowered && <ReasonField act="charge" value={reason} onChange={setReason} />}
    </CommandDialog>
  );
}
