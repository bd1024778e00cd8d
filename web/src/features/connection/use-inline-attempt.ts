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

/**
 * Runs a step that talks to the master, and keeps why it failed for the form to show: `codeRefused` when it was
 * the pairing code that the master would not take, which the form says under that code.
 */
export function useInlineAttempt() {
  const { busy, attempt: run } = useAttempt();
  const [failure, setFailure] = useState<{ text: string; codeRefused: boolean }>();

  async function attempt(step: () => Promise<unknown>) {
    setFailure(undefined);
    await run(() =>
      step().catch((error) =>
        setFailure({ text: explain(error), codeRefused: rejectionOf(error)?.code === "UNAUTHENTICATED" }),
      ),
    );
  }
  return { busy, failure: failure?.text, codeRefused: failure?.codeRefused ?? false, attempt };
}
