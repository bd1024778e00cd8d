import { useState } from "react";
import { useFilled } from "@/domain/offers";
import { openOrdersQuery } from "@/domain/orders/queries";
import { logout, useSignedInStaff } from "@/domain/session";
import { slots } from "@/domain/slots";
import { useT } from "@/i18n";
import { Slot } from "./slot";

/** Nobody is kept from leaving because the orders could not be read. */
async function servesOpenOrders(staffId: string | undefined): Promise<boolean> {
  const orders = await openOrdersQuery.read().catch(() => []);
  return orders.some((order) => order.servedByStaffId === staffId);
}

/** `leave` signs out, after offering in `dialog` to hand over the person's open orders. */
export function useLogOut() {
  const t = useT("tessaron.shell");
  const staff = useSignedInStaff();
  const canHandOver = useFilled(slots.handover);
  const [handingOver, setHandingOver] = useState(false);

  async function leave() {
    if (canHandOver && (await servesOpenOrders(staff?.id))) setHandingOver(true);
    else await logout();
  }

  const dialog = handingOver && (
    <Slot
      of={slots.handover}
      onDone={logout}
      onClose={() => setHandingOver(false)}
      extraAction={{ label: t("logout_without_handover"), run: logout }}
    />
  );
  return { leave, dialog };
}
