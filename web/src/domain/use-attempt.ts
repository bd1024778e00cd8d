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
