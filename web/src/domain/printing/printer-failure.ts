// Why a network printer was not reached, in a person's words. The native side says it as the system does
// ("IO error: Connection refused (os error 111)"), which the log keeps; the printers page and its notices say
// what that means for whoever sets the printer up.

import { messageOf } from "@/base/errors";
import { failureText } from "@/domain/failures";
import { t } from "@/i18n";

const SENTENCES: [RegExp, (found: RegExpMatchArray) => string][] = [
  [/\bcannot resolve (\S+):/, ([, host]) => t("tessaron.printers.failure_no_such_host", { host })],
  [/\bConnection refused\b/, () => t("tessaron.printers.failure_refused")],
  [
    /\b(?:Connection timed out|No route to host|Host is unreachable|Network is unreachable)\b/,
    () => t("tessaron.printers.failure_no_answer"),
  ],
];

/** Why the printer was not reached, in a person's words and with what to check; nothing where that is not known. */
export function plainPrinterFailure(error: unknown): string | undefined {
  const said = messageOf(error);
  for (const [sentence, words] of SENTENCES) {
    const found = said.match(sentence);
    if (found) return words(found);
  }
  return undefined;
}

/** What to tell a person of a printer that failed, `fallback` where the failure says nothing of its own. */
export function printerFailureText(error: unknown, fallback = ""): string {
  return plainPrinterFailure(error) ?? failureText(error, fallback);
}
