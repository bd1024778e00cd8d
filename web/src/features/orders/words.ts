// What the list, the detail and the hand-over say of an order in the same words.

import { useSignedInStaff } from "@/domain/session";
import { useStaffName } from "@/domain/staff";
import { t } from "@/i18n";
import type { OrderListRow } from "@/native/bindings.gen";

export function joined(...parts: (string | false | null | undefined)[]): string {
  return parts.filter(Boolean).join(" · ");
}

/** "3 lines · 2 guests". */
export function orderSize({ itemCount, guestCount }: OrderListRow): string {
  return joined(
    t("tessaron.orders.lines_n", { count: itemCount }),
    guestCount ? t("tessaron.order.guests_n", { count: guestCount }) : undefined,
  );
}

/** A person's name, or "You". */
export function usePersonName(): (staffId: string) => string {
  const me = useSignedInStaff();
  const staffName = useStaffName();
  return (staffId) => (staffId === me?.id ? t("tessaron.handover.server_you") : staffName(staffId));
}
