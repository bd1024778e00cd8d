import { useState } from "react";
import { Button, PIN_MIN_DIGITS, PinPad } from "@/ui";
import { type Person, PersonAvatar } from "./roster";

interface PinPromptProps {
  person: Person;
  title: string;
  hint?: string;
  confirmLabel: string;
  /** Answers what to say under the title, when the PIN did not do. It must not throw. */
  onSubmit?: (pin: string) => Promise<string | undefined>;
  leaveLabel: string;
  onLeave?: () => void;
}

/** Asks one person for a PIN. The entry is cleared after every attempt. */
export function PinPrompt({
  person,
  title,
  hint,
  confirmLabel,
  onSubmit,
  leaveLabel,
  onLeave,
}: PinPromptProps) {
  const [pin, setPin] = useState("");
  const [error, setError] = useState<string>();
  const [busy, setBusy] = useState(false);

  async function submit() {
    setBusy(true);
    setError(await onSubmit?.(pin));
    setPin("");
    setBusy(false);
  }

  return (
    <div className="m-auto flex w-80 max-w-full flex-col gap-3">
      <div className="flex flex-col items-center text-center">
        <PersonAvatar person={person} size="lg" />
        <h1 className="mt-2 font-bold text-title wrap-anywhere">{title}</h1>
        {hint && <p className="text-caption text-fg-muted">{hint}</p>}
      </div>
      <PinPad
        value={pin}
        error={error}
        disabled={busy}
        onEnter={submit}
        onChange={(typed) => {
          setPin(typed);
          setError(undefined);
        }}
      />
      <div className="grid grid-cols-2 gap-2">
        <Button variant="outline" size="lg" className="px-2" onClick={onLeave}>
          {leaveLabel}
        </Button>
        <Button
          size="lg"
          className="px-2"
          busy={busy}
          disabled={pin.length < PIN_MIN_DIGITS}
          onClick={submit}
        >
          {confirmLabel}
        </Button>
      </div>
    </div>
  );
}
