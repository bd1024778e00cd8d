// The bookings of a day, or of one customer, one under the other.

import { Phone, Users } from "lucide-react";
import { useDates } from "@/domain/dates";
import { useMoney } from "@/domain/money";
import { startOf } from "@/domain/reservations";
import { useT } from "@/i18n";
import type { ReservationView } from "@/native/bindings.gen";
import { Badge, cn, List, typed } from "@/ui";
import { isFaded, StatusBadge, usePlaces, useTimesText } from "./look";
import { claimText } from "./places";

interface BookingListProps {
  bookings: readonly ReservationView[];
  /** Each row carries its date, as in a customer's bookings of every day. */
  withDates?: boolean;
  onOpen(booking: ReservationView): void;
}

export function BookingList({ bookings, withDates = false, onOpen }: BookingListProps) {
  return (
    <List className="min-h-0 shrink overflow-y-auto *:shrink-0 *:py-2.5">
      {bookings.map((booking) => (
        <BookingRow
          key={booking.reservationId}
          booking={booking}
          withDate={withDates}
          onPress={() => onOpen(booking)}
        />
      ))}
    </List>
  );
}

function BookingRow({
  booking,
  withDate,
  onPress,
}: {
  booking: ReservationView;
  withDate: boolean;
  onPress(): void;
}) {
  const t = useT("tessaron.reservations");
  const dates = useDates();
  const money = useMoney();
  const places = usePlaces();
  const timesText = useTimesText();
  const { fields, status } = booking;
  const claims = claimText(fields.resources ?? [], places);
  const deposit = fields.depositMinor ?? 0;

  return (
    <button
      type="button"
      onClick={onPress}
      className={cn(
        "flex min-h-16 w-full items-center gap-4 text-start narrow:flex-wrap narrow:gap-x-3 narrow:gap-y-1 -outline-offset-2 hover:bg-fg/4 active:bg-fg/8",
        isFaded(booking) && "opacity-55",
      )}
    >
      <span className="flex w-28 shrink-0 flex-col narrow:w-[4.75rem]">
        {withDate && (
          <span className="text-caption text-fg-muted tabular-nums">
            {dates.calendarDate(startOf(fields).date)}
          </span>
        )}
        <span className="font-bold tabular-nums">{timesText(booking)}</span>
      </span>
      <span className="min-w-0 flex-1">
        <span className="block truncate font-semibold">{typed(fields.partyName)}</span>
        <span className="flex min-w-0 flex-wrap gap-x-3 text-caption text-fg-muted">
          {fields.partySize && (
            <span className="inline-flex items-center gap-1">
              <Users className="size-3.5" />
              {t("party_of", { count: fields.partySize })}
            </span>
          )}
          {claims && <span className="truncate">{claims}</span>}
          {fields.phone && (
            <span className="inline-flex items-center gap-1 tabular-nums">
              <Phone className="size-3.5" />
              {typed(fields.phone)}
            </span>
          )}
        </span>
      </span>
      {(deposit > 0 || status !== "booked") && (
        // On a phone they take a line of their own under the name, which keeps its width.
        <span className="flex shrink-0 gap-1 narrow:w-full narrow:ps-[5.5rem]">
          {deposit > 0 && <Badge tone="info">{t("deposit_badge", { amount: money(deposit) })}</Badge>}
          {status !== "booked" && <StatusBadge status={status} />}
        </span>
      )}
    </button>
  );
}
