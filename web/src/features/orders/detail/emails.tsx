import { useState } from "react";
import { useFilled } from "@/domain/offers";
import { slots } from "@/domain/slots";
import type { OrderView } from "@/native/bindings.gen";
import { EmailLines } from "@/parts/email/email-lines";
import { Slot } from "@/parts/slot";

/** The order's "Emailed to" lines; sending elsewhere opens its receipt, whose sheet takes another address. */
export function Emails({ order }: { order: OrderView }) {
  const [receipt, setReceipt] = useState(false);
  const printsReceipts = useFilled(slots.receiptDialog);
  return (
    <>
      <EmailLines orderId={order.id} onSendElsewhere={printsReceipts ? () => setReceipt(true) : undefined} />
      {receipt && <Slot of={slots.receiptDialog} orderId={order.id} onClose={() => setReceipt(false)} />}
    </>
  );
}
