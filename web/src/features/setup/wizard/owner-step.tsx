import { useState } from "react";
import { useT } from "@/i18n";
import { Field, FormGrid, PIN_MAX_DIGITS, PIN_MIN_DIGITS, PinInput } from "@/ui";
import type { StepProps } from "./answers";
import { NameAnswer } from "./name-answer";

/** The PIN is an answer only while it has been typed the same twice. */
export function OwnerStep({ answers, answer }: StepProps) {
  const t = useT("tessaron.first_run");
  const [{ first, second }, setEntries] = useState({ first: answers.pin, second: answers.pin });

  function enter(entries: { first: string; second: string }) {
    setEntries(entries);
    const agreed = entries.first === entries.second && entries.first.length >= PIN_MIN_DIGITS;
    answer({ pin: agreed ? entries.first : "" });
  }

  return (
    <FormGrid>
      <NameAnswer name="ownerName" label={t("owner_name")} answers={answers} answer={answer} />
      <Field label={t("pin")} hint={t("pin_hint", { min: PIN_MIN_DIGITS, max: PIN_MAX_DIGITS })}>
        <PinInput value={first} onChange={(typed) => enter({ first: typed, second })} />
      </Field>
      <Field label={t("pin_again")} error={!first.startsWith(second) && t("pins_differ")}>
        <PinInput value={second} onChange={(typed) => enter({ first, second: typed })} />
      </Field>
    </FormGrid>
  );
}
