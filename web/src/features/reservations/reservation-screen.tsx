// The reservation book: a day's bookings as a list or as a timeline, or all of one customer's.

import { CalendarClock, CalendarDays, ChartGantt, List as ListIcon, Plus } from "lucide-react";
import { useState } from "react";
import { useSearchParams } from "react-router";
import { addDays, weekdayName, weekdayOf } from "@/domain/calendar";
import { useDates } from "@/domain/dates";
import { customerBookingsQuery, dayBookingsQuery } from "@/domain/reservations";
import { useCan } from "@/domain/session";
import { useSetting } from "@/domain/settings";
import { useLanguage, useT } from "@/i18n";
import type { ReservationResource, ReservationView } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { useShutNotice } from "@/parts/shut-notice";
import {
  Button,
  DateField,
  EmptyState,
  ErrorState,
  LoadingState,
  Page,
  PageBody,
  PageHeader,
  PageToolbar,
  Segmented,
} from "@/ui";
import { type BookingDraft, newDraft } from "./draft";
import { bookingOptions } from "./options";
import { BookingForm } from "./reservation-form";
import { BookingList } from "./reservation-list";
import { BookingSheet } from "./reservation-sheet";
import { TimelineView } from "./timeline-view";

export function BookScreen() {
  const t = useT("tessaron.reservations");
  const shut = useShutNotice(
    "reservations.read",
    "reservations",
    CalendarClock,
    t("not_yours"),
    t("module_off"),
  );
  return shut ?? <Book />;
}

type View = "list" | "timeline";

function Book() {
  const [query, setQuery] = useSearchParams();
  const customerId = query.get("customer");
  const [opened, setOpened] = useState<ReservationView>();
  const [draft, setDraft] = useState<BookingDraft>();
  const dialogs = (
    <>
      {opened && (
        <BookingSheet
          key={opened.reservationId}
          booking={opened}
          onChange={setOpened}
          onClose={() => setOpened(undefined)}
        />
      )}
      {draft && <BookingForm initial={draft} onClose={() => setDraft(undefined)} onSaved={setOpened} />}
    </>
  );
  if (customerId)
    return (
      <CustomerBook customerId={customerId} onBack={() => setQuery({}, { replace: true })} onOpen={setOpened}>
        {dialogs}
      </CustomerBook>
    );
  return (
    <DayBook onOpen={setOpened} onNew={setDraft}>
      {dialogs}
    </DayBook>
  );
}

interface DayBookProps {
  onOpen(booking: ReservationView): void;
  onNew(draft: BookingDraft): void;
  children: React.ReactNode;
}

function DayBook({ onOpen, onNew, children }: DayBookProps) {
  const t = useT("tessaron.reservations");
  const dates = useDates();
  const language = useLanguage();
  const mayWrite = useCan("reservations.write");
  const durationMin = useSetting(bookingOptions.defaultDurationMin);
  const today = dates.wallClock().date;
  const [date, setDate] = useState(today);
  const [view, setView] = useState<View>("list");
  const { data: bookings, error, refetch } = useNative(dayBookingsQuery(date), { keepPrevious: true });

  const near = [today, addDays(today, 1), addDays(today, 2)];
  const [, tomorrow, dayAfter = ""] = near;
  const bookAt = (time: string | undefined, claim?: ReservationResource) =>
    onNew(newDraft({ date, time, durationMin, claim }));

  function body() {
    if (error) return <ErrorState title={t("load_failed")} onRetry={refetch} />;
    if (!bookings) return <LoadingState />;
    if (view === "timeline")
      return (
        <TimelineView
          date={date}
          bookings={bookings}
          onOpen={onOpen}
          onBookAt={mayWrite ? (time, claim) => bookAt(time, claim) : undefined}
        />
      );
    if (bookings.length === 0)
      return <EmptyState icon={CalendarDays} title={t("empty")} description={t("empty_hint")} />;
    return <BookingList bookings={bookings} onOpen={onOpen} />;
  }

  return (
    <Page>
      <PageHeader
        title={t("title")}
        description={dates.calendarDateWithWeekday(date, language)}
        actions={
          mayWrite && (
            <Button icon={Plus} onClick={() => bookAt(undefined)}>
              {t("new_button")}
            </Button>
          )
        }
      />
      <PageToolbar>
        <Segmented
          aria-label={t("day")}
          options={[
            { value: today, label: t("day_today") },
            { value: tomorrow ?? "", label: t("day_tomorrow") },
            { value: dayAfter, label: weekdayName(weekdayOf(dayAfter), language) },
          ]}
          value={near.includes(date) ? date : ""}
          onChange={setDate}
        />
        <DateField
          className="w-auto min-w-44"
          aria-label={t("day_other")}
          placeholder={t("day_other")}
          value={near.includes(date) ? null : date}
          onChange={setDate}
        />
        <Segmented
          className="ms-auto"
          aria-label={t("view")}
          options={[
            { value: "list", label: t("view_list"), icon: ListIcon },
            { value: "timeline", label: t("view_timeline"), icon: ChartGantt },
          ]}
          value={view}
          onChange={setView}
        />
      </PageToolbar>
      <PageBody fill className="gap-3">
        {body()}
      </PageBody>
      {children}
    </Page>
  );
}

interface CustomerBookProps {
  customerId: string;
  onBack(): void;
  onOpen(booking: ReservationView): void;
  children: React.ReactNode;
}

function CustomerBook({ customerId, onBack, onOpen, children }: CustomerBookProps) {
  const t = useT("tessaron.reservations");
  const { data: bookings, error, refetch } = useNative(customerBookingsQuery(customerId));
  const name = bookings?.find((booking) => booking.fields.customerDisplayName)?.fields.customerDisplayName;

  function body() {
    if (error) return <ErrorState title={t("load_failed")} onRetry={refetch} />;
    if (!bookings) return <LoadingState />;
    if (bookings.length === 0) return <EmptyState icon={CalendarDays} title={t("customer_empty")} />;
    return <BookingList bookings={bookings} withDates onOpen={onOpen} />;
  }

  return (
    <Page>
      <PageHeader
        title={name ? t("customer_title", { name }) : t("customer_title_unnamed")}
        onBack={onBack}
        backLabel={t("all_bookings")}
      />
      <PageBody fill className="gap-3">
        {body()}
      </PageBody>
      {children}
    </Page>
  );
}
