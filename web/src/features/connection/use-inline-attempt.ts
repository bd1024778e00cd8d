import { useState } from "react";
import { failureText, rejectionOf } from "@/domain/failures";
import { useAttempt } from "@/domain/use-attempt";
import { t } from "@/i18n";

function explain(error: unknown): string {
  const code = rejectionOf(error)?.code;
  if (code === "UNAUTHENTICATED") return t("tessaron.connection.code_refused");
  if (code === "APPROVAL_REQUIRED") return t("tessaron.connection.pin_refused");
  const message = failureText(error, t("common.error"));
  return message.charAt(0).toUpperCase() + message.slice(1);
}

/** Runs a step that talks to the master, and keeps why it failed for the form to show. */
export function useInlineAttempt() {
  const { busy, attempt: run } = useAttempt();
  const [failure, setFailure] = useState<string>();

  async function attempt(step: () => Promise<unknown>) {
    setFailure(undefined);
    await run(() => step().catch((error) => setFailure(explain(error))));
  }
  return { busy, failure, attempt };
}
