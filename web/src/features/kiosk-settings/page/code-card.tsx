import { useState } from "react";
import { useSignedInStaff } from "@/domain/session";
import { usePageAccess } from "@/domain/settings-page";
import { useT } from "@/i18n";
import { CommandError, unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { type NativeQuery, reload, useNative } from "@/native/query";
import { venueSettings } from "@/native/settings.gen";
import { Badge, Banner, Button, ConfirmButton, DigitsInput, Field, useSingleFlight } from "@/ui";
import { StateCard } from "./state-card";

const CODE_DIGITS = 8;

/** Whether a code is set. Its stored form has an editor of its own, so the settings store never holds it. */
const codeSetQuery: NativeQuery<boolean> = {
  key: ["kioskMaintenanceCodeSet"],
  read: async () =>
    ((await unwrap(commands.getVenueConfig(venueSettings.kioskMaintenanceCode.key))) ?? "") !== "",
  reloadOn: ["config."],
};

/** What a refusal of the code says to the person who typed it. */
function codeFailureKey(error: unknown): string {
  const rejection = error instanceof CommandError ? error.rejection : undefined;
  if (rejection?.reason === "maintenance_code_is_a_pin") return "code_is_a_pin";
  if (rejection?.code === "FORBIDDEN") return "code_forbidden";
  return "code_failed";
}

/** Sets or removes the code that opens a kiosk's own menu. */
export function CodeCard() {
  const t = useT("tessaron.kiosk_settings");
  const { viewOnly } = usePageAccess();
  const staff = useSignedInStaff();
  const isSet = useNative(codeSetQuery).data === true;
  const [code, setCode] = useState("");
  const [again, setAgain] = useState("");
  const [outcome, setOutcome] = useState<{ tone: "ok" | "danger"; key: string }>();
  const { run, running } = useSingleFlight();
  const short = code.length > 0 && code.length < 6;
  const differs = again.length > 0 && again !== code;
  const ready = code.length >= 6 && again === code;

  const save = (next: string | null) =>
    run("code", async () => {
      try {
        await unwrap(commands.setKioskMaintenanceCode({ actorStaffId: staff?.id ?? "", code: next }));
        setCode("");
        setAgain("");
        setOutcome({ tone: "ok", key: next === null ? "code_removed" : "code_saved" });
        await reload(codeSetQuery.key);
      } catch (error) {
        setOutcome({ tone: "danger", key: codeFailureKey(error) });
      }
    });

  return (
    <StateCard
      className="gap-4"
      title={t("code")}
      state={<Badge tone={isSet ? "ok" : "neutral"}>{t(isSet ? "code_set" : "code_unset")}</Badge>}
    >
      <div className="grid gap-4 sm:grid-cols-2">
        <Field label={t(isSet ? "code_new" : "code_field")} error={short ? t("code_length") : undefined}>
          <CodeInput disabled={viewOnly} value={code} onChange={setCode} />
        </Field>
        <Field label={t("code_again")} error={differs ? t("code_differs") : undefined}>
          <CodeInput disabled={viewOnly} value={again} onChange={setAgain} />
        </Field>
      </div>
      {outcome && <Banner tone={outcome.tone}>{t(outcome.key)}</Banner>}
      <div className="flex flex-wrap gap-2">
        <Button disabled={viewOnly || !ready} busy={running === "code"} onClick={() => save(code)}>
          {t("code_save")}
        </Button>
        {isSet && (
          <ConfirmButton variant="outline" disabled={viewOnly} onConfirm={() => save(null)}>
            {t("code_remove")}
          </ConfirmButton>
        )}
      </div>
    </StateCard>
  );
}

/** A code typed as hidden digits, eight at the most. */
function CodeInput({
  disabled,
  value,
  onChange,
}: {
  disabled: boolean;
  value: string;
  onChange(code: string): void;
}) {
  return (
    <DigitsInput
      type="password"
      autoComplete="off"
      disabled={disabled}
      value={value}
      onValueChange={(typed) => onChange(typed.slice(0, CODE_DIGITS))}
    />
  );
}
