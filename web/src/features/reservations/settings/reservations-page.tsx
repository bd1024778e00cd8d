// The reservation settings. Every change is written as it is made.

import { useState } from "react";
import { showFailure } from "@/domain/failures";
import type { ResourceKind } from "@/domain/reservations";
import { change, type Setting, saveSettings, useSetting } from "@/domain/settings";
import { useT } from "@/i18n";
import { Checkbox, CommittedNumberInput, FormRow, FormSection, SwitchRow, toast } from "@/ui";
import {
  bookableKinds,
  bookingOptions,
  DEFAULT_DURATION_MIN,
  DEFAULT_SLOT_MIN,
  RESOURCE_KINDS,
} from "../options";
import { wholeMinutesOr } from "./minutes";

/** A setting shown as it is being written; a refusal shows and takes it back. Answers whether it was written. */
function useWritten<T>(setting: Setting<T>, shown: T) {
  const t = useT("tessaron.reservations.settings");
  const [pending, setPending] = useState<{ value: T }>();
  async function write(value: T): Promise<boolean> {
    const mine = { value };
    setPending(mine);
    try {
      await saveSettings(change(setting, value));
      return true;
    } catch (error) {
      showFailure(error, t("toast_failed"));
      return false;
    } finally {
      setPending((latest) => (latest === mine ? undefined : latest));
    }
  }
  return [pending ? pending.value : shown, write] as const;
}

export function ReservationsPage() {
  const t = useT("tessaron.reservations.settings");
  const [enabled, setEnabled] = useWritten(bookingOptions.enabled, useSetting(bookingOptions.enabled));
  useSetting(bookingOptions.bookableKinds);
  const [kinds, setKinds] = useWritten(bookingOptions.bookableKinds, bookableKinds());
  const [duration, setDuration] = useWritten(
    bookingOptions.defaultDurationMin,
    useSetting(bookingOptions.defaultDurationMin),
  );
  const [slot, setSlot] = useWritten(bookingOptions.slotMin, useSetting(bookingOptions.slotMin));
  const [deposits, setDeposits] = useWritten(bookingOptions.deposits, useSetting(bookingOptions.deposits));

  async function switchModule(on: boolean) {
    if (await setEnabled(on)) toast.success(t(on ? "toast_on" : "toast_off"));
  }

  function toggleKind(kind: ResourceKind, on: boolean) {
    const chosen = RESOURCE_KINDS.filter((each) => (each === kind ? on : kinds?.includes(each)));
    if (chosen.length > 0) void setKinds(chosen);
  }

  return (
    <>
      <FormSection>
        <SwitchRow label={t("enabled")} hint={t("enabled_hint")} checked={enabled} onChange={switchModule} />
      </FormSection>
      <FormSection>
        <FormRow label={t("bookable")} hint={t("bookable_hint")}>
          <div className="flex flex-wrap gap-x-5 gap-y-2">
            {RESOURCE_KINDS.map((kind) => {
              const checked = kinds?.includes(kind) ?? false;
              return (
                <Checkbox
                  key={kind}
                  label={t(`kind_${kind}`)}
                  checked={checked}
                  // The last one stays: a book must be of something.
                  disabled={checked && kinds?.length === 1}
                  onChange={(on) => toggleKind(kind, on)}
                />
              );
            })}
          </div>
        </FormRow>
        <FormRow label={t("default_duration")} hint={t("default_duration_hint")}>
          <CommittedNumberInput
            className="w-28"
            suffix={t("minutes_unit")}
            value={duration}
            onCommit={(typed) => setDuration(wholeMinutesOr(typed, DEFAULT_DURATION_MIN))}
          />
        </FormRow>
        <FormRow label={t("slot")} hint={t("slot_hint")}>
          <CommittedNumberInput
            className="w-28"
            suffix={t("minutes_unit")}
            value={slot}
            onCommit={(typed) => setSlot(wholeMinutesOr(typed, DEFAULT_SLOT_MIN))}
          />
        </FormRow>
        <SwitchRow
          label={t("deposits")}
          hint={t("deposits_hint")}
          checked={deposits}
          onChange={setDeposits}
        />
      </FormSection>
    </>
  );
}
