// The booking slip: on this device's receipt printer, laid out by the printing feature as every receipt is, or
// as the same slip in a PDF in Downloads where there is none.

import { isCalendarDate, minuteOf } from "@/domain/calendar";
import { instantOf, zoneOf } from "@/domain/external-order/zone-clock";
import { showFailure } from "@/domain/failures";
import { moneyFormat } from "@/domain/money";
import { formatMoney } from "@/domain/money-format";
import { receiptPrinter } from "@/domain/printing/printers";
import type { ReservationFacts } from "@/domain/printing/receipts/reservation-slip";
import { services } from "@/domain/services";
import { getSetting } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";
import { t } from "@/i18n";
import type { ReservationFields } from "@/native/bindings.gen";
import { notifyPrintFailure } from "@/parts/notices";
import { toast } from "@/ui";

/** The instant a booking starts, written as the venue's clock reads it, whatever this device's zone. */
function startOf(startsAt: string): Date {
  const [date = "", time = ""] = startsAt.split("T");
  const minute = minuteOf(time.slice(0, 5));
  if (minute === undefined || !isCalendarDate(date)) return new Date(startsAt);
  return new Date(instantOf(zoneOf(getSetting(venue.timezone)), date, minute));
}

/** The booking as the receipt printer's slip tells it; a deposit reads as the venue writes money. */
export function reservationFacts(fields: ReservationFields, placeNames: string): ReservationFacts {
  const deposit = fields.depositMinor ?? 0;
  return {
    party: fields.partyName,
    startsAt: startOf(fields.startsAt),
    durationMinutes: fields.durationMin,
    guests: fields.partySize ?? undefined,
    places: placeNames ? [placeNames] : [],
    phone: fields.phone || undefined,
    deposit: deposit > 0 ? formatMoney(deposit, moneyFormat()) : undefined,
    depositNote: fields.depositNote || undefined,
    note: fields.note || undefined,
  };
}

/** Prints the slip, or saves it where this device has no receipt printer, and says which; any failure is shown. */
export async function printSlip(fields: ReservationFields, placeNames: string): Promise<void> {
  const booking = reservationFacts(fields, placeNames);
  const printer = receiptPrinter();
  const print = services.printReservationSlip.get();
  if (printer && print) {
    try {
      if (await print(booking)) {
        toast.success(t("tessaron.reservations.slip_printed", { printer: printer.name }));
        return;
      }
    } catch (error) {
      notifyPrintFailure(error);
      return;
    }
  }
  try {
    const path = await services.saveReservationSlip.get()?.(booking);
    if (path) toast.success(t("tessaron.reservations.slip_saved"), { description: path });
  } catch (error) {
    showFailure(error);
  }
}
