import { useState } from "react";
import { failureText, rejectionOf } from "@/domain/failures";
import { useAttempt } from "@/domain/use-attempt";
import { t } from "@/i18n";

/** The master's sentence for a code that was made to connect an assistant, which joins no device. */
const ASSISTANTS_CODE = "this code was minted to connect an assistant, not to join a device";

/** What the master said of the pairing code itself, in the screen's words, or nothing where it was not the code. */
function codeFault(error: unknown): string | undefined {
  const rejection = rejectionOf(error);
  if (rejection?.code === "UNAUTHENTICATED") return t("tessaron.connection.code_refused");
  if (rejection?.message === ASSISTANTS_CODE) return t("tessaron.connection.code_for_assistant");
  return undefined;
}

function explain(error: unknown): string {
  if (rejectionOf(error)?.code === "APPROVAL_REQUIRED") return t("tessaron.connection.pin_refused");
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
      step().catch((error) => {
        const ofCode = codeFault(error);
        setFailure({ text: ofCode ?? explain(error), codeRefused: ofCode !== undefined });
      }),
    );
  }
  return { busy, failure: failure?.text, codeRefused: failure?.codeRefused ?? false, attempt };
}
