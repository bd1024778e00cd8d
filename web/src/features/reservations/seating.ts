// A party that came: an order is opened for it, at its table, and the booking is marked seated on it.

import { openOrder, useTill } from "@/domain/orders/till";
import { claimedIds } from "@/domain/reservations";
import { submitWithApproval } from "@/domain/submit";
import { t } from "@/i18n";
import type { ReservationView } from "@/native/bindings.gen";
import { toast } from "@/ui";

/**
 * Answers whether the till now shows the party's order. A party without a table gets a tab in its name.
 * Any refusal has been shown.
 */
export async function seatBooking({ reservationId, fields }: ReservationView): Promise<boolean> {
  const [tableId] = claimedIds(fields, "table");
  const opened = await openOrder({
    orderType: "dine_in",
    tableId,
    customerName: tableId ? undefined : fields.partyName,
    guestCount: fields.partySize && fields.partySize > 0 ? fields.partySize : undefined,
    reservationId,
  });
  if (!opened) return false;
  // An order that waits in this terminal's offline buffer has no id that the master knows yet: the
  // booking stays booked, and is seated from the book once the master can be reached.
  const { orderId, offline } = useTill.getState();
  if (!orderId || offline) return true;
  const seated = await submitWithApproval(
    "reservation.seat",
    { reservationId, orderId },
    t("tessaron.reservations.seat"),
  );
  if (seated) toast.success(t("tessaron.reservations.seated_toast", { party: fields.partyName }));
  return true;
}
