// A provider's secret on this device: shown only masked once saved, replaced rather than edited.

import { useState } from "react";
import { useT } from "@/i18n";
import { Button, Field, Input } from "@/ui";

interface SecretFieldProps {
  label: string;
  hint?: string;
  /** This device's saved secret, masked; none when it has none. */
  saved: string | undefined;
  /** What is typed and not yet saved; the connection test saves it first. */
  typed: string;
  onType(text: string): void;
  /** Throws the store's words when it cannot keep the secret. */
  onSave(secret: string): Promise<void>;
  disabled?: boolean;
}

export function SecretField({ label, hint, saved, typed, onType, onSave, disabled }: SecretFieldProps) {
  const t = useT("tessaron.cameras");
  const [replacing, setReplacing] = useState(false);
  const [problem, setProblem] = useState<string>();
  const [note, setNote] = useState<string>();

  async function save() {
    setProblem(undefined);
    try {
      await onSave(typed.trim());
      setReplacing(false);
      setNote(t("settings_key_saved"));
    } catch (error) {
      setProblem(t("settings_secret_failed", { message: (error as Error).message }));
    }
  }

  if (saved && !replacing)
    return (
      <Field label={label} hint={note ?? hint}>
        <div className="flex items-center gap-2">
          <span className="min-w-0 flex-1 truncate text-fg-muted tabular-nums">
            {t("settings_field_saved", { masked: saved })}
          </span>
          <Button variant="outline" disabled={disabled} onClick={() => setReplacing(true)}>
            {t("settings_replace")}
          </Button>
        </div>
      </Field>
    );
  return (
    <Field label={label} hint={hint} error={problem}>
      <div className="flex items-center gap-2">
        <Input
          type="password"
          autoComplete="new-password"
          className="min-w-0 flex-1"
          value={typed}
          disabled={disabled}
          onValueChange={onType}
          onKeyDown={(event) => event.key === "Enter" && typed.trim() && void save()}
        />
        <Button variant="outline" disabled={disabled || !typed.trim()} onClick={() => void save()}>
          {t("settings_save")}
        </Button>
        {saved && (
          <Button
            variant="ghost"
            onClick={() => {
              onType("");
              setProblem(undefined);
              setReplacing(false);
            }}
          >
            {t("settings_cancel")}
          </Button>
        )}
      </div>
    </Field>
  );
}
