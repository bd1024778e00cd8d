// What came of the last change that a listing's page sent to the platform, told under the control that sent it.

import { useState } from "react";
import { failureText } from "@/domain/failures";
import { Banner } from "@/ui";

type Outcome = { done: true } | { failed: string };

/** Runs a change, `busy` while it lasts; what came of the last one goes as soon as the next begins. */
export function useOutcome() {
  const [outcome, setOutcome] = useState<Outcome>();
  const [busy, setBusy] = useState(false);
  async function attempt(change: () => Promise<unknown>) {
    setOutcome(undefined);
    setBusy(true);
    try {
      await change();
      setOutcome({ done: true });
    } catch (error) {
      setOutcome({ failed: failureText(error) });
    } finally {
      setBusy(false);
    }
  }
  return { outcome, busy, attempt };
}

/** Says that the change went through, or why it failed under `failedTitle`. */
export function OutcomeBanner({
  outcome,
  done,
  failedTitle,
}: {
  outcome: Outcome | undefined;
  done: string;
  failedTitle?: string;
}) {
  if (!outcome) return null;
  if ("done" in outcome) return <Banner tone="ok">{done}</Banner>;
  return (
    <Banner tone="danger" title={failedTitle}>
      {outcome.failed}
    </Banner>
  );
}
