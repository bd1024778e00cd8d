import { LogOut as LogOutIcon } from "lucide-react";
import { useState } from "react";
import { Slot, useFilled } from "@/domain/offers";
import { logout, useSignedInStaff } from "@/domain/session";
import { slots } from "@/domain/slots";
import { useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { FrameItem } from "@/ui";

/** Nobody is kept from leaving because the orders could not be read. */
async function servesOpenOrders(staffId: string | undefined): Promise<boolean> {
  const orders = await unwrap(commands.listOrders(null, true)).catch(() => []);
  return orders.some((order) => order.servedByStaffId === staffId);
}

/** Signs out, after offering to hand over the person's open orders. */
export function LogOut() {
  const t = useT("tessaron.shell");
  const staff = useSignedInStaff();
  const canHandOver = useFilled(slots.handover);
  const [handingOver, setHandingOver] = useState(false);

  async function leave() {
    if (canHandOver && (await servesOpenOrders(staff?.id))) setHandingOver(true);
    else await logout();
  }

  return (
    <>
      <FrameItem icon={LogOutIcon} label={t("logout")} onClick={leave} />
      {handingOver && (
        <Slot
          of={slots.handover}
          onDone={logout}
          onClose={() => setHandingOver(false)}
          extraAction={{ label: t("logout_without_handover"), run: logout }}
        />
      )}
    </>
  );
}
