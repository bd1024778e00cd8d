// Taking a booking and changing one.

import { Map as MapIcon, UserRound, X } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { addDays, MINUTES_PER_DAY } from "@/domain/calendar";
import { useModule } from "@/domain/modules";
import { useFilled } from "@/domain/offers";
import { dayBookingsQuery } from "@/domain/reservations";
import { useCan } from "@/domain/session";
import { useSetting } from "@/domain/settings";
import { slots } from "@/domain/slots";
import { submitWithApproval } from "@/domain/submit";
import { useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands, type ReservationResource, type ReservationView, textLimits } from "@/native/bindings.gen";
import { firstEventOf } from "@/native/events";
import { useNative } from "@/native/query";
import { MoneyInput } from "@/parts/amount-inputs";
import { CommandTextField } from "@/parts/command-text";
import { Slot } from "@/parts/slot";
import {
  Banner,
  Button,
  Chip,
  CommandDialog,
  DateField,
  Field,
  FormGrid,
  IconButton,
  Input,
  TextArea,
  TimeField,
  toast,
} from "@/ui";
import { clashingClaims } from "./clashes";
import {
  type BookingDraft,
  EDITABLE_STATUSES,
  fieldsOf,
  isClaimed,
  isComplete,
  isTimeOfDay,
  positiveCount,
  toggledClaim,
} from "./draft";
import { usePlaces } from "./look";
import { bookableKinds, bookingOptions } from "./options";
import { phoneOwner, phoneSearchText } from "./phone-match";
import { claimText, type Places } from "./places";

interface BookingFormProps {
  /** The booking that is changed; a new one without it. */
  booking?: ReservationView;
  initial: BookingDraft;
  onClose(): void;
  /** Hands on the booking as it now stands, when it was saved. */
  onSaved?(booking: ReservationView): void;
}

/** The bookings that the draft's days touch, which it may clash with. */
function useNeighbours(draft: BookingDraft) {
  const days = Math.ceil((positiveCount(draft.durationMin) ?? 0) / MINUTES_PER_DAY);
  const query = /^\d{4}-\d{2}-\d{2}$/.test(draft.date)
    ? dayBookingsQuery(addDays(draft.date, -1), addDays(draft.date, days))
    : null;
  return useNative(query).data ?? [];
}

/** Links the customer whose number is typed, once they are the only one it can be. */
function usePhoneMatch(draft: BookingDraft, setDraft: (change: Partial<BookingDraft>) => void) {
  const [matched, setMatched] = useState<string>();
  // The number that a booking already had links nobody anew: its customer may have been taken off on purpose.
  const storedPhone = useRef(draft.phone);
  const typed = draft.phone !== storedPhone.current;
  const lookedUp = useCustomers() && typed ? phoneSearchText(draft.phone) : undefined;
  // biome-ignore lint/correctness/useExhaustiveDependencies: only what is typed starts a search
  useEffect(() => {
    if (!lookedUp) return;
    let current = true;
    const number = draft.phone;
    const timer = setTimeout(async () => {
      const { items } = await unwrap(
        commands.customersList({ query: lookedUp, includeArchived: false, limit: 50, offset: 0 }),
      ).catch(() => ({
        items: [],
      }));
      const owner = phoneOwner(number, items);
      if (!current || !owner) return;
      setDraft({ customerId: owner.customerId, customerName: owner.fields.displayName });
      setMatched(owner.fields.displayName);
    }, 300);
    return () => {
      current = false;
      clearTimeout(timer);
    };
  }, [draft.phone]);
  return matched !== undefined && matched === draft.customerName ? matched : undefined;
}

function useCustomers() {
  const isOn = useModule("customers");
  const isOffered = useFilled(slots.customerPicker);
  return isOn && isOffered;
}

export function BookingForm({ booking, initial, onClose, onSaved }: BookingFormProps) {
  const t = useT("tessaron.reservations");
  const mayWrite = useCan("reservations.write");
  const kinds = bookableKinds();
  const places = usePlaces();
  const recordsDeposits = useSetting(bookingOptions.deposits);
  const [draft, setDraft] = useState(initial);
  const patch = (change: Partial<BookingDraft>) => setDraft((current) => ({ ...current, ...change }));
  const matchedName = usePhoneMatch(draft, patch);
  const neighbours = useNeighbours(draft);
  const clashes = isComplete(draft)
    ? clashingClaims(fieldsOf(draft), neighbours, booking?.reservationId)
    : [];

  const editable = !booking || EDITABLE_STATUSES.includes(booking.status);
  const showsDeposit =
    recordsDeposits || (booking?.fields.depositMinor ?? 0) > 0 || Boolean(booking?.fields.depositNote);
  const title = booking ? t("edit_title", { name: booking.fields.partyName }) : t("new_title");

  async function save() {
    const fields = fieldsOf(draft);
    const outcome = booking
      ? await submitWithApproval(
          "reservation.update",
          { reservationId: booking.reservationId, fields },
          title,
        )
      : await submitWithApproval("reservation.create", { fields }, title);
    if (!outcome) return false;
    toast.success(t(booking ? "saved_toast" : "created_toast", { name: fields.partyName }));
    const reservationId =
      booking?.reservationId ??
      firstEventOf(outcome.events, "reservation.created")?.payload.reservationId ??
      "";
    onSaved?.({
      ...(booking ?? { status: "booked", createdAt: "", updatedAt: "" }),
      reservationId,
      fields: { ...fields, customerDisplayName: draft.customerName },
    });
    return true;
  }

  return (
    <CommandDialog
      size="xl"
      title={title}
      confirmLabel={t("save")}
      ready={mayWrite && editable && isComplete(draft)}
      submit={save}
      onClose={onClose}
    >
      <FormGrid className="gap-y-3 lg:grid-cols-3">
        <Field label={t("field_party_name")} className="lg:col-span-2">
          <Input
            limit={textLimits.commandText}
            value={draft.partyName}
            onValueChange={(partyName) => patch({ partyName })}
          />
        </Field>
        {kinds.includes("table") && (
          <Field label={t("field_party_size")}>
            <Input
              inputMode="numeric"
              value={draft.partySize}
              onValueChange={(partySize) => /^\d{0,4}$/.test(partySize) && patch({ partySize })}
            />
          </Field>
        )}
        <Field label={t("field_date")}>
          <DateField value={draft.date} onChange={(date) => patch({ date })} />
        </Field>
        <Field label={t("field_time")} error={isTimeOfDay(draft.time) ? undefined : t("time_invalid")}>
          <TimeField
            className="w-full"
            value={draft.time}
            onChange={(time) => patch({ time })}
            onMistyped={() => patch({ time: "" })}
          />
        </Field>
        <Field
          label={t("field_duration")}
          error={positiveCount(draft.durationMin) === undefined ? t("duration_invalid") : undefined}
        >
          <Input
            inputMode="numeric"
            value={draft.durationMin}
            onValueChange={(durationMin) => /^\d{0,5}$/.test(durationMin) && patch({ durationMin })}
          />
        </Field>
      </FormGrid>
      {kinds.includes("table") && places.tables.some((table) => table.active) && (
        <TableClaims draft={draft} places={places} onChange={(resources) => patch({ resources })} />
      )}
      {kinds.includes("staff") && (
        <StaffClaims
          draft={draft}
          places={places}
          clashes={clashes}
          onChange={(resources) => patch({ resources })}
        />
      )}
      {clashes.length > 0 && (
        <Banner tone="warn">{t("overlap_warn", { places: claimText(clashes, places) })}</Banner>
      )}
      <FormGrid className="gap-y-3 lg:grid-cols-3">
        <CommandTextField
          label={t("field_phone")}
          hint={matchedName && t("customer_matched", { name: matchedName })}
          inputMode="tel"
          value={draft.phone}
          onChange={(phone) => patch({ phone })}
        />
        <CustomerChoice draft={draft} onChange={patch} />
        <Field label={t("field_note")} className="col-span-full">
          <TextArea
            limit={textLimits.commandText}
            rows={2}
            value={draft.note}
            onValueChange={(note) => patch({ note })}
          />
        </Field>
        {showsDeposit && (
          <>
            <Field label={t("field_deposit")} hint={t("deposit_caption")}>
              <MoneyInput value={draft.depositMinor} onChange={(depositMinor) => patch({ depositMinor })} />
            </Field>
            <Field label={t("field_deposit_note")} className="lg:col-span-2">
              <Input
                limit={textLimits.commandText}
                value={draft.depositNote}
                onValueChange={(depositNote) => patch({ depositNote })}
              />
            </Field>
          </>
        )}
      </FormGrid>
    </CommandDialog>
  );
}

interface ClaimsProps {
  draft: BookingDraft;
  places: Places;
  clashes: ReservationResource[];
  onChange(resources: ReservationResource[]): void;
}

function TableClaims({ draft, places, onChange }: Omit<ClaimsProps, "clashes">) {
  const t = useT("tessaron.reservations");
  const [picking, setPicking] = useState(false);
  const tables = places.tables.filter((table) => table.active);
  const hasPlan = useFilled(slots.bookingTablePicker);
  const toggle = (tableId: string) => onChange(toggledClaim(draft.resources, "table", tableId));
  // The plan marks every table that another booking holds meanwhile, not only those already ticked.
  const everyTable = tables.map((table) => ({ resourceKind: "table", resourceId: table.id }));
  const neighbours = useNeighbours(draft);
  const heldTables = isComplete(draft)
    ? clashingClaims({ ...fieldsOf(draft), resources: everyTable }, neighbours).map(
        (claim) => claim.resourceId,
      )
    : [];

  return (
    <Field label={t("field_tables")}>
      <div className="flex flex-wrap gap-2">
        {tables.map((table) => (
          <Chip
            key={table.id}
            selected={isClaimed(draft.resources, "table", table.id)}
            className={heldTables.includes(table.id) ? "border-status-warn border-dashed" : undefined}
            onClick={() => toggle(table.id)}
          >
            {table.name}
          </Chip>
        ))}
        {hasPlan && (
          <Button variant="ghost" size="sm" icon={MapIcon} onClick={() => setPicking(true)}>
            {t("pick_on_map")}
          </Button>
        )}
      </div>
      {picking && (
        <Slot
          of={slots.bookingTablePicker}
          selectedIds={draft.resources
            .filter((claim) => claim.resourceKind === "table")
            .map((claim) => claim.resourceId)}
          bookedIds={heldTables}
          onToggle={toggle}
          onClose={() => setPicking(false)}
        />
      )}
    </Field>
  );
}

function StaffClaims({ draft, places, clashes, onChange }: ClaimsProps) {
  const t = useT("tessaron.reservations");
  const people = places.staff.filter((member) => member.active);
  const clashing = (id: string) =>
    clashes.some((claim) => claim.resourceKind === "staff" && claim.resourceId === id);
  return (
    <Field label={t("field_staff")}>
      {people.length === 0 ? (
        <p className="text-caption text-fg-muted">{t("no_staff")}</p>
      ) : (
        <div className="flex flex-wrap gap-2">
          {people.map((member) => (
            <Chip
              key={member.id}
              selected={isClaimed(draft.resources, "staff", member.id)}
              className={clashing(member.id) ? "border-status-warn border-dashed" : undefined}
              onClick={() => onChange(toggledClaim(draft.resources, "staff", member.id))}
            >
              {member.name}
            </Chip>
          ))}
        </div>
      )}
    </Field>
  );
}

interface CustomerChoiceProps {
  draft: BookingDraft;
  onChange(change: Partial<BookingDraft>): void;
}

function CustomerChoice({ draft, onChange }: CustomerChoiceProps) {
  const t = useT("tessaron.reservations");
  const [picking, setPicking] = useState(false);
  if (!useCustomers()) return null;
  return (
    <Field label={t("field_customer")}>
      <div className="flex min-w-0 gap-2">
        <Button
          variant="outline"
          icon={UserRound}
          className="min-w-0 flex-1 justify-start"
          onClick={() => setPicking(true)}
        >
          <span className="truncate">
            {draft.customerId ? (draft.customerName ?? draft.customerId) : t("customer_choose")}
          </span>
        </Button>
        {draft.customerId && (
          <IconButton
            variant="ghost"
            icon={X}
            label={t("customer_remove")}
            onClick={() => onChange({ customerId: undefined, customerName: undefined })}
          />
        )}
      </div>
      {picking && (
        <Slot
          of={slots.customerPicker}
          onClose={() => setPicking(false)}
          onPick={(customerId, fields) => {
            setPicking(false);
            onChange({
              customerId,
              customerName: fields.displayName,
              ...(draft.phone.trim() === "" && fields.phone ? { phone: fields.phone } : {}),
            });
          }}
        />
      )}
    </Field>
  );
}
