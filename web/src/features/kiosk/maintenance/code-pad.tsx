// The code pad that opens the kiosk's maintenance door: a few digits, and what the door answers.

import { Delete, LockKeyhole } from "lucide-react";
import { type ReactNode, useState } from "react";
import { useT } from "@/i18n";
import { logger } from "@/native/log";
import { Button } from "@/ui";
import { door } from "./door";
import { Panel } from "./panel";

const MAX_DIGITS = 8;

interface PadProps {
  busy: boolean;
  setBusy(busy: boolean): void;
  onOpened(): void;
  onLockedOut(): void;
  onCancel(): void;
}

export function CodePad({ busy, setBusy, onOpened, onLockedOut, onCancel }: PadProps) {
  const t = useT("tessaron.kiosk_door");
  const [digits, setDigits] = useState("");
  const [message, setMessage] = useState<string>();
  const minutes = (seconds: number) => Math.max(1, Math.ceil(seconds / 60));

  const enter = async () => {
    const code = digits;
    setDigits("");
    setBusy(true);
    try {
      const outcome = await door.open(code);
      if (outcome.kind === "opened") return onOpened();
      if (outcome.kind === "noCode") return setMessage(t("no_code"));
      if (outcome.kind === "shut") return setMessage(t("shut", { count: minutes(outcome.secondsLeft) }));
      if (outcome.shutForSecs === null) return setMessage(t("wrong"));
      onLockedOut();
      setMessage(t("shut", { count: minutes(outcome.shutForSecs) }));
    } catch (error) {
      logger.warn("kiosk: the door check failed", error);
      setMessage(t("check_failed"));
    } finally {
      setBusy(false);
    }
  };

  const press = (key: string) => {
    setMessage(undefined);
    if (digits.length < MAX_DIGITS) setDigits(digits + key);
  };
  return (
    <Panel className="mx-auto flex max-w-sm flex-col items-center gap-5">
      <LockKeyhole className="size-9 text-primary" />
      <h1 className="font-bold text-title">{t("staff_only")}</h1>
      <div
        role="status"
        aria-label={t("typed_digits", { count: digits.length })}
        className="flex h-8 items-center gap-3"
      >
        {digits.length === 0 && <span className="text-fg-subtle text-title">—</span>}
        {Array.from(digits, (_, position) => (
          // biome-ignore lint/suspicious/noArrayIndexKey: a dot is nothing but its position
          <span key={position} className="size-3.5 rounded-full bg-fg" />
        ))}
      </div>
      {message && (
        <p role="alert" className="text-balance text-center font-semibold text-status-danger-fg">
          {message}
        </p>
      )}
      <div className="grid w-full grid-cols-3 gap-2">
        {["1", "2", "3", "4", "5", "6", "7", "8", "9"].map((key) => (
          <PadKey key={key} disabled={busy} onPress={() => press(key)}>
            {key}
          </PadKey>
        ))}
        <PadKey
          label={t("delete")}
          disabled={busy || digits.length === 0}
          onPress={() => setDigits(digits.slice(0, -1))}
        >
          <Delete className="size-6" />
        </PadKey>
        <PadKey disabled={busy} onPress={() => press("0")}>
          0
        </PadKey>
        <span />
      </div>
      <div className="flex w-full gap-2">
        <Button variant="outline" size="lg" className="flex-1" disabled={busy} onClick={onCancel}>
          {t("cancel")}
        </Button>
        {(digits.length > 0 || busy) && (
          <Button size="lg" className="flex-1" busy={busy} onClick={() => void enter()}>
            {busy ? t("checking") : t("enter")}
          </Button>
        )}
      </div>
    </Panel>
  );
}

function PadKey({
  children,
  label,
  disabled,
  onPress,
}: {
  children: ReactNode;
  label?: string;
  disabled?: boolean;
  onPress(): void;
}) {
  return (
    <button
      type="button"
      aria-label={label}
      disabled={disabled}
      className="grid h-16 place-items-center rounded-xl border bg-surface-elevated font-bold text-2xl shadow-card active:scale-[0.97] disabled:opacity-50"
      onClick={onPress}
    >
      {children}
    </button>
  );
}
