import { type ReactNode, useState } from "react";
import { useT } from "@/i18n";
import { textLimits } from "@/native/bindings.gen";
import { DigitsInput, Field, FormGrid, Input } from "@/ui";
import type { FoundMaster } from "./master-address";
import { MasterCard } from "./master-card";
import { Step } from "./step";
import { useInlineAttempt } from "./use-inline-attempt";

const CODE_DIGITS = 6;

interface PairingFormProps {
  master: FoundMaster;
  label: string;
  /** Throws when the master does not take the code. */
  onPair(code: string, deviceName: string): Promise<void>;
  onBack(): void;
  children?: ReactNode;
}

/** The code from the master's screen, and the name that this device will have there. */
export function PairingForm({ master, label, onPair, onBack, children }: PairingFormProps) {
  const t = useT("tessaron.connection");
  const [code, setCode] = useState("");
  const [name, setName] = useState("");
  const { busy, failure, codeRefused, attempt } = useInlineAttempt();

  return (
    <Step
      label={label}
      ready={code.length === CODE_DIGITS && name.trim() !== ""}
      busy={busy}
      failure={codeRefused ? undefined : failure}
      onSubmit={() => attempt(() => onPair(code, name.trim()))}
      onBack={onBack}
    >
      <MasterCard master={master} />
      <FormGrid>
        <Field label={t("code")} error={codeRefused ? failure : undefined}>
          <DigitsInput
            autoFocus
            dir="ltr"
            className="[&_input]:font-bold [&_input]:tabular-nums [&_input]:tracking-[0.3em]"
            value={code}
            onValueChange={(typed) => setCode(typed.slice(0, CODE_DIGITS))}
            autoComplete="off"
          />
        </Field>
        <Field label={t("device_name")}>
          <Input
            limit={textLimits.deviceName}
            value={name}
            onValueChange={setName}
            placeholder={t("device_name_example")}
          />
        </Field>
      </FormGrid>
      {children}
    </Step>
  );
}
