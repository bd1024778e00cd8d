import { useCallback, useEffect, useState } from "react";
import { useNow } from "@/domain/dates";
import { useSignedInStaff } from "@/domain/session";
import { errorMessage, unwrap } from "@/native/answer";
import { commands, type MintedPairingCode } from "@/native/bindings.gen";
import { useNative } from "@/native/query";

export type PairingCode =
  | { state: "minting" }
  | { state: "failed"; message: string }
  | { state: "dead"; hasExpired: boolean }
  | ({ state: "live"; secondsLeft: number } & MintedPairingCode);

/** The master withdraws a code after too many wrong guesses, and no event tells of that. */
const aliveQuery = (code: string) => ({
  key: ["pairing-code", code],
  read: () => unwrap(commands.pairingCodeAlive(code)),
  refreshMs: 2_000,
});

/** Mints a code when it mounts and follows it to its end. The function mints the next one. */
export function usePairingCode(): [PairingCode, () => void] {
  const actorId = useSignedInStaff()?.id ?? "";
  const [minted, setMinted] = useState<MintedPairingCode & { at: number }>();
  const [failure, setFailure] = useState<string>();
  const isAlive = useNative(minted ? aliveQuery(minted.code) : null).data ?? true;
  const now = useNow(500);

  const mint = useCallback(() => {
    setMinted(undefined);
    setFailure(undefined);
    unwrap(commands.generatePairingCode(actorId)).then(
      (code) => setMinted({ ...code, at: Date.now() }),
      (error) => setFailure(errorMessage(error)),
    );
  }, [actorId]);
  useEffect(mint, [mint]);

  if (failure !== undefined) return [{ state: "failed", message: failure }, mint];
  if (!minted) return [{ state: "minting" }, mint];
  const secondsLeft = minted.ttlSeconds - Math.max(0, Math.ceil((now - minted.at) / 1000));
  if (!isAlive || secondsLeft <= 0) return [{ state: "dead", hasExpired: secondsLeft <= 0 }, mint];
  return [{ state: "live", secondsLeft, ...minted }, mint];
}
