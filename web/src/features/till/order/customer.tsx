// The customer on the order.

import { UserRound, UserRoundPlus, X } from "lucide-react";
import { useModule } from "@/domain/modules";
import { useFilled } from "@/domain/offers";
import { submitOnOrder } from "@/domain/orders/submit";
import { slots } from "@/domain/slots";
import { useT } from "@/i18n";
import type { OrderView } from "@/native/bindings.gen";
import { Slot } from "@/parts/slot";
import { ask, IconButton } from "@/ui";
import { rememberScannedBirthDate } from "../adding/age-check";
import { act } from "../turns";

export function useCanAttachCustomer(): boolean {
  const hasPicker = useFilled(slots.customerPicker);
  return useModule("customers") && hasPicker;
}

/** Answers whether one was attached. */
export async function attachCustomer(orderId: string): Promise<boolean> {
  const customerId = await ask<string>((answer) => (
    <Slot
      of={slots.customerPicker}
      onPick={answer}
      onClose={() => answer()}
      onBirthDateScanned={(birthDate) => rememberScannedBirthDate(orderId, birthDate)}
    />
  ));
  return Boolean(customerId && (await submitOnOrder("order.assign_customer", { orderId, customerId })));
}

export function CustomerButton({ order }: { order: OrderView }) {
  const t = useT("tessaron.order");
  const changeable = useCanAttachCustomer() && order.status === "open";

  if (!order.customerId) {
    const attach = () => act("customer", () => attachCustomer(order.id));
    return changeable && <IconButton icon={UserRoundPlus} label={t("attach_customer")} onClick={attach} />;
  }
  const detach = () => act("customer", () => submitOnOrder("order.clear_customer", { orderId: order.id }));
  return (
    <span className="flex min-w-0 items-center gap-1.5 rounded-lg bg-fg/5 ps-3 font-semibold text-caption">
      <UserRound className="text-fg-muted" />
      <span className="truncate py-3 last:pe-3">{order.customerDisplayName}</span>
      {changeable && <IconButton icon={X} label={t("detach_customer")} onClick={detach} />}
    </span>
  );
}
