import { TimerOff } from "lucide-react";
import { type ReactNode, useCallback, useEffect, useState } from "react";
import { minutesAndSeconds } from "@/domain/calendar";
import { useNow } from "@/domain/dates";
import { failureText } from "@/domain/failures";
import { useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { type Answer, commands, type MintedPairingCode } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { Button, EmptyState, ErrorState, LoadingState, Progress } from "@/ui";

const HURRY_SECONDS = 30;

export type PairingCode =
  | { state: "none" }
  | { state: "minting" }
  | { state: "failed"; message: string }
  | { state: "dead"; hasExpired: boolean }
  | ({ state: "live"; secondsLeft: number } & MintedPairingCode);

/**
 * The master withdraws a code after too many wrong guesses, and a code of the other kind minted meanwhile takes
 * its place; no event tells of either.
 */
const aliveQuery = (code: string) => ({
  key: ["pairing-code", code],
  read: () => unwrap(commands.pairingCodeAlive(code)),
  refreshMs: 2_000,
});

/**
 * Follows a minted code to its end; the function mints the next one. With `atOnce` the first is minted when the
 * caller mounts, else the code is "none" until asked for.
 */
export function usePairingCode(
  mintCode: () => Promise<Answer<MintedPairingCode>>,
  { atOnce = true } = {},
): [PairingCode, () => void] {
  const [minted, setMinted] = useState<MintedPairingCode & { at: number }>();
  const [failure, setFailure] = useState<string>();
  const [asked, setAsked] = useState(atOnce);
  const isAlive = useNative(minted ? aliveQuery(minted.code) : null).data ?? true;
  const now = useNow(500);

  const mint = useCallback(() => {
    setAsked(true);
    setMinted(undefined);
    setFailure(undefined);
    unwrap(mintCode()).then(
      (code) => setMinted({ ...code, at: Date.now() }),
      (error) => setFailure(failureText(error)),
    );
  }, [mintCode]);
  // biome-ignore lint/correctness/useExhaustiveDependencies: minted once, when the caller mounts
  useEffect(() => {
    if (atOnce) mint();
  }, []);

  if (failure !== undefined) return [{ state: "failed", message: failure }, mint];
  if (!asked) return [{ state: "none" }, mint];
  if (!minted) return [{ state: "minting" }, mint];
  const secondsLeft = minted.ttlSeconds - Math.max(0, Math.ceil((now - minted.at) / 1000));
  if (!isAlive || secondsLeft <= 0) return [{ state: "dead", hasExpired: secondsLeft <= 0 }, mint];
  return [{ state: "live", secondsLeft, ...minted }, mint];
}

interface LiveCodeProps extends MintedPairingCode {
  secondsLeft: number;
  /** How long it still works, said of what it lets in. */
  timeLeft?(time: string): string;
}

function LiveCode({ code, ttlSeconds, secondsLeft, timeLeft }: LiveCodeProps) {
  const t = useT("tessaron.devices");
  const time = minutesAndSeconds(secondsLeft);
  const left = timeLeft?.(time) ?? t("code_time_left", { time });
  return (
    <div className="flex flex-col gap-2 rounded-xl bg-fg/5 p-4 text-center">
      <output
        dir="ltr"
        aria-label={t("code")}
        className="font-bold text-5xl tabular-nums tracking-widest narrow:text-4xl narrow:tracking-wider"
      >
        {code.slice(0, 3)}
        <span className="ms-4">{code.slice(3)}</span>
      </output>
      <Progress
        aria-label={left}
        value={secondsLeft}
        max={ttlSeconds}
        tone={secondsLeft > HURRY_SECONDS ? "primary" : "warn"}
      />
      <p className="text-caption text-fg-muted tabular-nums">{left}</p>
    </div>
  );
}

/**
 * The code while it lives, with what to do first above it and what goes beside it below; how it ended once it
 * has, and a way to the next one.
 */
export function PairingCodeView({
  code,
  mintAnother,
  lead,
  timeLeft,
  children,
}: {
  code: PairingCode;
  mintAnother(): void;
  lead?: ReactNode;
  timeLeft?(time: string): string;
  children?: ReactNode;
}) {
  const t = useT("tessaron.devices");
  if (code.state === "none") return null;
  if (code.state === "minting") return <LoadingState />;
  if (code.state === "failed") return <ErrorState message={code.message} onRetry={mintAnother} />;
  if (code.state === "dead") {
    return (
      <EmptyState
        icon={TimerOff}
        tone="warn"
        title={t("code_dead")}
        description={code.hasExpired ? t("code_expired") : t("code_withdrawn")}
        action={<Button onClick={mintAnother}>{t("new_code")}</Button>}
      />
    );
  }
  return (
    <>
      {lead}
      <LiveCode {...code} timeLeft={timeLeft} />
      {children}
    </>
  );
}
