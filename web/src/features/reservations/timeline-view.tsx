// The day drawn as lanes: one per table or person, bookings as bars along the hours.

import { type MouseEvent, useLayoutEffect, useRef } from "react";
import { timeOf } from "@/domain/calendar";
import { useDates, useNow } from "@/domain/dates";
import { useSetting } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";
import { useT } from "@/i18n";
import type { ReservationResource, ReservationView } from "@/native/bindings.gen";
import { cn, TONE_SURFACE } from "@/ui";
import { isFaded, STATUS_TONES, usePlaces, useTimesText } from "./look";
import { bookableKinds, bookingOptions } from "./options";
import {
  BAR_PX,
  bookingsOfLane,
  daySpan,
  LABEL_PX,
  type Lane,
  lanesOf,
  minutesOf,
  PX_PER_MINUTE,
  ROW_PX,
  stack,
  tappedMinute,
} from "./timeline";

const HOUR_PX = 60 * PX_PER_MINUTE;
const LANE_PADDING_PX = 4;

interface TimelineProps {
  date: string;
  bookings: readonly ReservationView[];
  onOpen(booking: ReservationView): void;
  /** Absent for someone who may not book. */
  onBookAt?(time: string, claim: ReservationResource | undefined): void;
}

export function TimelineView({ date, bookings, onOpen, onBookAt }: TimelineProps) {
  const t = useT("tessaron.reservations");
  const dates = useDates();
  const places = usePlaces();
  const hours = useSetting(venue.openingHours);
  const slotMin = useSetting(bookingOptions.slotMin);
  const clock = dates.wallClock(useNow(30_000));
  const span = daySpan(date, hours, bookings);
  const width = (span.end - span.start) * PX_PER_MINUTE;
  const lanes = lanesOf(bookings, places, bookableKinds());
  const scroller = useRef<HTMLDivElement>(null);
  const nowShown = clock.date === date && clock.minute >= span.start && clock.minute < span.end;

  const firstStart = Math.min(...bookings.map((booking) => minutesOf(booking).start));
  const scrollTo = Number.isFinite(firstStart) ? firstStart - 60 : nowShown ? clock.minute - 60 : span.start;
  // Once for each day: it must not jump back while someone scrolls and the bookings reload.
  // biome-ignore lint/correctness/useExhaustiveDependencies: the day alone decides the first view
  useLayoutEffect(() => {
    scroller.current?.scrollTo({ left: Math.max(0, (scrollTo - span.start) * PX_PER_MINUTE) });
  }, [date]);

  function bookAt(event: MouseEvent<HTMLDivElement>, lane: Lane) {
    if (!onBookAt || event.target !== event.currentTarget) return;
    const box = event.currentTarget.getBoundingClientRect();
    const rtl = getComputedStyle(event.currentTarget).direction === "rtl";
    const offset = rtl ? box.right - event.clientX : event.clientX - box.left;
    onBookAt(timeOf(tappedMinute(offset, span, slotMin)), lane.claim);
  }

  const hourMarks = Array.from({ length: (span.end - span.start) / 60 }, (_, at) => span.start + at * 60);
  return (
    <div
      ref={scroller}
      data-slot="booking-timeline"
      className="relative min-h-0 flex-1 overflow-auto rounded-xl border bg-surface shadow-card"
    >
      <div className="relative min-h-full" style={{ width: LABEL_PX + width }}>
        <div className="sticky top-0 z-20 flex h-9 border-b bg-surface">
          <div className="sticky start-0 z-10 shrink-0 border-e bg-surface" style={{ width: LABEL_PX }} />
          <div className="relative" style={{ width }}>
            {hourMarks.map((minute) => (
              <span
                key={minute}
                className="absolute top-0 flex h-full items-center ps-1.5 text-caption text-fg-muted tabular-nums"
                style={{ insetInlineStart: (minute - span.start) * PX_PER_MINUTE }}
              >
                {dates.timeOfDay(timeOf(minute))}
              </span>
            ))}
          </div>
        </div>
        {lanes.map((lane) => (
          <LaneRow
            key={lane.key}
            laneKey={lane.key}
            label={lane.label ?? t("unassigned")}
            bookings={bookingsOfLane(lane, bookings)}
            spanStart={span.start}
            width={width}
            onOpen={onOpen}
            onTap={onBookAt && ((event) => bookAt(event, lane))}
          />
        ))}
        {nowShown && (
          <div
            role="img"
            aria-label={t("now")}
            className="pointer-events-none absolute top-0 bottom-0 z-10 w-0.5 bg-status-danger"
            style={{ insetInlineStart: LABEL_PX + (clock.minute - span.start) * PX_PER_MINUTE }}
          >
            <span className="absolute top-2 -translate-x-1/2 rounded-pill border border-status-danger-border bg-status-danger-surface px-1.5 font-bold text-[0.6875rem] text-status-danger-fg rtl:translate-x-1/2">
              {dates.timeOfDay(clock.time)}
            </span>
          </div>
        )}
      </div>
    </div>
  );
}

interface LaneRowProps {
  laneKey: string;
  label: string;
  bookings: ReservationView[];
  spanStart: number;
  width: number;
  onOpen(booking: ReservationView): void;
  onTap?(event: MouseEvent<HTMLDivElement>): void;
}

function LaneRow({ laneKey, label, bookings, spanStart, width, onOpen, onTap }: LaneRowProps) {
  const t = useT("tessaron.reservations");
  const timesText = useTimesText();
  const { placed, rows } = stack(bookings);
  return (
    <div className="flex border-b last:border-b-0" style={{ height: rows * ROW_PX + LANE_PADDING_PX }}>
      <div
        className="sticky start-0 z-10 flex shrink-0 items-center border-e bg-surface px-3 font-semibold"
        style={{ width: LABEL_PX }}
      >
        <span className="truncate">{label}</span>
      </div>
      {/* biome-ignore lint/a11y/noStaticElementInteractions: a spot of the lane is a place to book, and the dialog that it opens is reached from the New booking button too */}
      {/* biome-ignore lint/a11y/useKeyWithClickEvents: as above */}
      <div
        data-lane={laneKey}
        className={cn("relative", onTap && "cursor-copy")}
        style={{
          width,
          backgroundImage: "linear-gradient(to right, var(--color-border) 1px, transparent 1px)",
          backgroundSize: `${HOUR_PX}px 100%`,
        }}
        onClick={onTap}
      >
        {placed.map(({ booking, row }) => {
          const { start, end } = minutesOf(booking);
          const { partyName, partySize } = booking.fields;
          return (
            <button
              key={booking.reservationId}
              type="button"
              className={cn(
                "absolute flex flex-col justify-center overflow-hidden rounded-lg border px-2 text-start leading-tight shadow-sm",
                "-outline-offset-2 hover:brightness-97 active:brightness-95",
                TONE_SURFACE[STATUS_TONES[booking.status] ?? "neutral"],
                isFaded(booking) && "opacity-55",
              )}
              style={{
                insetInlineStart: (start - spanStart) * PX_PER_MINUTE,
                top: LANE_PADDING_PX / 2 + row * ROW_PX,
                height: BAR_PX,
                width: Math.max(
                  BAR_PX,
                  Math.min(end - start, width / PX_PER_MINUTE - (start - spanStart)) * PX_PER_MINUTE,
                ),
              }}
              onClick={() => onOpen(booking)}
            >
              <span className="truncate font-semibold text-caption">{partyName}</span>
              <span className="truncate text-[0.6875rem] tabular-nums opacity-80">
                {timesText(booking)}
                {partySize ? ` · ${t("party_of", { count: partySize })}` : ""}
              </span>
            </button>
          );
        })}
      </div>
    </div>
  );
}
