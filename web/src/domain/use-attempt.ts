import { useState } from "react";
import { showFailure } from "./failures";

/** Runs work for a button: `busy` while it lasts, a notification when it throws. It answers whether it went well. */
export function useAttempt() {
  const [busy, setBusy] = useState(false);

  async function attempt(work: () => Promise<unknown>, failureText?: string): Promise<boolean> {
    setBusy(true);
    try {
      await work();
      return true;
    } catch (error) {
      showFailure(error, failureText);
      return false;
    } finally {
      setBusy(false);
    }
  }
  return { busy, attempt };
}

/** Applies a change at once, holding it as `pending` while it lasts (a switch shows it), and tells a failure. */
export function usePendingChange<Change>(save: (change: Change) => Promise<unknown>, failureText?: string) {
  const [pending, setPending] = useState<Change>();

  async function apply(change: Change): Promise<void> {
    setPending(change);
    await save(change).catch((error) => showFailure(error, failureText));
    setPending(undefined);
  }
  return { pending, apply };
}
