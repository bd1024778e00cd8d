// One booking as the host sees it at the door: what was booked, and what can be done with it.

import { Ban, CircleCheck, Ellipsis, Pencil, Printer, UserX, Utensils } from "lucide-react";
import { useState } from "react";
import { useNavigate } from "react-router";
import { useDates } from "@/domain/dates";
import { useMoney } from "@/domain/money";
import { TILL_PATH } from "@/domain/orders/till";
import { dayBookingsQuery, startOf } from "@/domain/reservations";
import { useCan } from "@/domain/session";
import { submitWithApproval } from "@/domain/submit";
import { useLanguage, useT } from "@/i18n";
import type { ReservationView } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { CommandTextField } from "@/parts/command-text";
import {
  ask,
  Button,
  CommandDialog,
  confirm,
  Detail,
  Details,
  Menu,
  MenuItem,
  Modal,
  toast,
  typed,
  useSingleFlight,
} from "@/ui";
import { draftOf, EDITABLE_STATUSES } from "./draft";
import { StatusBadge, usePlaces, useTimesText } from "./look";
import { claimText } from "./places";
import { BookingForm } from "./reservation-form";
import { seatBooking } from "./seating";
import { printSlip } from "./slip";

interface BookingSheetProps {
  booking: ReservationView;
  onChange(booking: ReservationView): void;
  onClose(): void;
}

/** Asks for the reason, which may be left out. Answers nothing when the booking is kept. */
function askCancelReason(name: string) {
  return ask<{ reason?: string }>((answer) => <CancelDialog name={name} onAnswer={answer} />);
}

function CancelDialog({ name, onAnswer }: { name: string; onAnswer(answer?: { reason?: string }): void }) {
  const t = useT("tessaron.reservations");
  const [reason, setReason] = useState("");
  return (
    <CommandDialog
      title={t("cancel_confirm", { name })}
      confirmLabel={t("cancel")}
      destructive
      ready
      submit={async () => {
        onAnswer({ reason: reason.trim() || undefined });
        return true;
      }}
      onClose={() => onAnswer()}
      onDone={() => undefined}
    >
      <CommandTextField
        label={t("cancel_reason")}
        hint={t("cancel_reason_hint")}
        value={reason}
        onChange={setReason}
      />
    </CommandDialog>
  );
}

/** The booking as it now stands, which another device may have changed while the sheet is open. */
function useLive(booking: ReservationView): ReservationView {
  const day = useNative(dayBookingsQuery(startOf(booking.fields).date)).data;
  return day?.find((each) => each.reservationId === booking.reservationId) ?? booking;
}

export function BookingSheet({ booking: opened, onChange, onClose }: BookingSheetProps) {
  const t = useT("tessaron.reservations");
  const booking = useLive(opened);
  const dates = useDates();
  const language = useLanguage();
  const money = useMoney();
  const navigate = useNavigate();
  const places = usePlaces();
  const timesText = useTimesText();
  const mayWrite = useCan("reservations.write");
  const { run, running } = useSingleFlight();
  const [editing, setEditing] = useState(false);
  const { reservationId, fields, status } = booking;
  const name = fields.partyName;
  const isBooked = status === "booked";

  async function act(type: "reservation.complete" | "reservation.no_show", done: string) {
    if (
      await submitWithApproval(
        type,
        { reservationId },
        t(type === "reservation.complete" ? "complete" : "no_show"),
      )
    ) {
      toast.success(t(done, { name }));
      onChange({ ...booking, status: type === "reservation.complete" ? "completed" : "no_show" });
    }
  }

  async function recordNoShow() {
    const question = { title: t("no_show_confirm", { name }), description: t("no_show_hint") };
    if (await confirm({ ...question, confirmLabel: t("no_show"), destructive: true }))
      await act("reservation.no_show", "no_show_toast");
  }

  async function cancel() {
    const answer = await askCancelReason(name);
    if (!answer) return;
    const payload = answer.reason ? { reservationId, reason: answer.reason } : { reservationId };
    if (await submitWithApproval("reservation.cancel", payload, t("cancel"))) {
      toast.success(t("cancelled_toast", { name }));
      onChange({ ...booking, status: "cancelled" });
    }
  }

  async function seat() {
    if (await seatBooking(booking)) navigate(TILL_PATH);
  }

  if (editing)
    return (
      <BookingForm
        booking={booking}
        initial={draftOf(booking)}
        onClose={() => setEditing(false)}
        onSaved={(saved) => {
          setEditing(false);
          onChange(saved);
        }}
      />
    );

  const busy = running !== undefined;
  const { date } = startOf(fields);
  const claims = claimText(fields.resources ?? [], places);
  const deposit = fields.depositMinor ?? 0;
  return (
    <Modal
      title={name}
      description={`${dates.calendarDateWithWeekday(date, language)} · ${timesText(booking)}`}
      onClose={onClose}
      footer={
        <>
          <Menu
            trigger={
              <Button
                variant="outline"
                icon={Ellipsis}
                busy={running !== undefined && running !== "seat"}
                disabled={busy}
              >
                {t("more")}
              </Button>
            }
          >
            <MenuItem icon={Printer} onSelect={() => run("slip", () => printSlip(fields, claims))}>
              {t("print_slip")}
            </MenuItem>
            {mayWrite && isBooked && (
              <>
                <MenuItem
                  icon={CircleCheck}
                  onSelect={() => run("complete", () => act("reservation.complete", "completed_toast"))}
                >
                  {t("complete")}
                </MenuItem>
                <MenuItem icon={UserX} onSelect={() => run("no_show", recordNoShow)}>
                  {t("no_show")}
                </MenuItem>
                <MenuItem icon={Ban} destructive onSelect={() => run("cancel", cancel)}>
                  {t("cancel")}
                </MenuItem>
              </>
            )}
          </Menu>
          {mayWrite && EDITABLE_STATUSES.includes(status) && (
            <Button
              variant={isBooked ? "outline" : "default"}
              icon={Pencil}
              disabled={busy}
              onClick={() => setEditing(true)}
            >
              {t("edit")}
            </Button>
          )}
          {mayWrite && isBooked && (
            <Button
              icon={Utensils}
              busy={running === "seat"}
              disabled={busy}
              onClick={() => run("seat", seat)}
            >
              {t("seat")}
            </Button>
          )}
        </>
      }
    >
      <Details>
        <Detail label={t("field_status")}>
          <StatusBadge status={status} />
        </Detail>
        {fields.partySize && <Detail label={t("field_party_size")}>{fields.partySize}</Detail>}
        <Detail label={t("field_length")}>{t("minutes", { count: fields.durationMin })}</Detail>
        {claims && <Detail label={t("field_claims")}>{claims}</Detail>}
        {fields.phone && <Detail label={t("field_phone")}>{typed(fields.phone)}</Detail>}
        {fields.customerId && (
          <Detail label={t("field_customer")}>
            {[fields.customerDisplayName ?? fields.customerId, fields.customerPhone]
              .filter(Boolean)
              .map((text) => typed(text ?? ""))
              .join(" · ")}
          </Detail>
        )}
        {fields.note && <Detail label={t("field_note")}>{typed(fields.note)}</Detail>}
        {deposit > 0 && <Detail label={t("field_deposit")}>{money(deposit)}</Detail>}
        {fields.depositNote && <Detail label={t("field_deposit_note")}>{fields.depositNote}</Detail>}
      </Details>
    </Modal>
  );
}
