// A booking's slip, for the guest or the host's stand.

import { paperDate, paperTime, twoColumns, wrapped } from "../layout";
import { type PaperContext, type RollOf, rollSlip } from "./paper";

export interface ReservationFacts {
  party: string;
  startsAt: Date;
  durationMinutes: number;
  guests?: number;
  places: string[];
  phone?: string;
  /** The deposit as the venue writes it, and what it says about it. */
  deposit?: string;
  depositNote?: string;
  note?: string;
}

/** A booking's slip, laid out for the roll. */
export function reservationSlipText(booking: ReservationFacts, context: PaperContext, roll: RollOf): string {
  const { texts, branding } = context;
  return rollSlip(context, roll, "reservation_title", ({ lines, width, fold }) => {
    const row = (label: string, value: string) => twoColumns(fold(label), fold(value), width);
    lines.push(row(texts("party"), booking.party));
    lines.push(row(texts("date"), paperDate(booking.startsAt, branding.dateFormat)));
    lines.push(row(texts("time"), paperTime(booking.startsAt, branding.timeFormat)));
    lines.push(row(texts("duration"), `${booking.durationMinutes} min`));
    if (booking.guests) lines.push(row(texts("guests"), String(booking.guests)));
    if (booking.places.length) lines.push(row(texts("table"), booking.places.join(", ")));
    if (booking.phone) lines.push(row(texts("phone"), booking.phone));
    if (booking.deposit) {
      lines.push(row(texts("deposit"), booking.deposit));
      for (const piece of wrapped(fold(booking.depositNote ?? ""), width - 2)) lines.push(`  ${piece}`);
    }
    if (booking.note) lines.push("", ...wrapped(fold(booking.note), width));
    const printed = `${paperDate(context.now, branding.dateFormat)} ${paperTime(context.now, branding.timeFormat)}`;
    lines.push("", row(texts("printed"), printed), "");
  });
}
