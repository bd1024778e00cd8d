import { CalendarClock, ReceiptText } from "lucide-react";
import { useNavigate } from "react-router";
import { useDates } from "@/domain/dates";
import { useGate } from "@/domain/gate";
import { customerOrdersPath, customerReservationsPath, RESERVATIONS_PATH, useCanOpen } from "@/domain/paths";
import { useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { Button, Detail, Details, ErrorState, LoadingState } from "@/ui";

/** What a customer has ordered and booked. */
export function Activity({ customerId }: { customerId: string }) {
  const t = useT("tessaron.customers.activity");
  const dates = useDates();
  const navigate = useNavigate();
  const takesBookings = useGate({ module: "reservations" });
  const opensBook = useCanOpen(RESERVATIONS_PATH) && takesBookings;
  const {
    data: activity,
    error,
    refetch,
  } = useNative({
    key: ["customerActivity", customerId],
    read: () => unwrap(commands.customerActivity(customerId)),
    reloadOn: ["order.", "reservation."],
  });
  if (error) return <ErrorState onRetry={refetch} />;
  if (!activity) return <LoadingState />;

  // A booking starts by the venue's clock, as "YYYY-MM-DDTHH:MM": it is not an instant.
  const [bookedOn, bookedAt = ""] = activity.lastReservationAt?.split("T") ?? [];
  return (
    <>
      <Details>
        <Detail label={t("orders_open")}>{activity.ordersOpen}</Detail>
        <Detail label={t("orders_closed")}>{activity.ordersClosed}</Detail>
        <Detail label={t("last_order")}>
          {activity.lastOrderAt ? dates.dateTime(activity.lastOrderAt) : "—"}
        </Detail>
      </Details>
      {(takesBookings || activity.reservationsMade > 0) && (
        <Details>
          <Detail label={t("bookings_made")}>{activity.reservationsMade}</Detail>
          <Detail label={t("bookings_cancelled")}>{activity.reservationsCancelled}</Detail>
          <Detail label={t("bookings_missed")}>{activity.reservationsNoShow}</Detail>
          <Detail label={t("last_booking")}>
            {bookedOn ? `${dates.calendarDate(bookedOn)} ${dates.timeOfDay(bookedAt)}` : "—"}
          </Detail>
        </Details>
      )}
      <div className="flex flex-wrap gap-2">
        <Button variant="outline" icon={ReceiptText} onClick={() => navigate(customerOrdersPath(customerId))}>
          {t("orders")}
        </Button>
        {opensBook && (
          <Button
            variant="outline"
            icon={CalendarClock}
            onClick={() => navigate(customerReservationsPath(customerId))}
          >
            {t("reservations")}
          </Button>
        )}
      </div>
    </>
  );
}
