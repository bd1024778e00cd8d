// The reservation settings. Every change is written as it is made.

import { withTick } from "@/domain/lists";
import type { ResourceKind } from "@/domain/reservations";
import { useInstantSetting } from "@/domain/settings-page";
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

export function ReservationsPage() {
  const t = useT("tessaron.reservations.settings");
  const failed = t("toast_failed");
  const [enabled, setEnabled] = useInstantSetting(bookingOptions.enabled, failed);
  const [chosenKinds, setKinds] = useInstantSetting(bookingOptions.bookableKinds, failed);
  const kinds = chosenKinds ?? bookableKinds();
  const [duration, setDuration] = useInstantSetting(bookingOptions.defaultDurationMin, failed);
  const [slot, setSlot] = useInstantSetting(bookingOptions.slotMin, failed);
  const [deposits, setDeposits] = useInstantSetting(bookingOptions.deposits, failed);

  async function switchModule(on: boolean) {
    if (await setEnabled(on)) toast.success(t(on ? "toast_on" : "toast_off"));
  }

  function toggleKind(kind: ResourceKind, on: boolean) {
    const chosen = withTick(RESOURCE_KINDS, kinds, kind, on);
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
          <MinutesInput value={duration} fallback={DEFAULT_DURATION_MIN} onCommit={setDuration} />
        </FormRow>
        <FormRow label={t("slot")} hint={t("slot_hint")}>
          <MinutesInput value={slot} fallback={DEFAULT_SLOT_MIN} onCommit={setSlot} />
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

/** Whole minutes above nought; anything else typed is stored as `fallback`. */
function MinutesInput({
  value,
  fallback,
  onCommit,
}: {
  value: number;
  fallback: number;
  onCommit(minutes: number): void;
}) {
  const t = useT("tessaron.reservations.settings");
  return (
    <CommittedNumberInput
      className="w-28"
      suffix={t("minutes_unit")}
      value={value}
      onCommit={(typed) => onCommit(wholeMinutesOr(typed, fallback))}
    />
  );
}
