// The window's notifications for what the venue's state and rules tell (`domain/notices.ts`), and for a print
// that failed.

import { failureText } from "@/domain/failures";
import { onNotice } from "@/domain/notices";
import { PrintFailure } from "@/domain/printing/jobs";
import { t } from "@/i18n";
import { toast } from "@/ui";

/** Shows each notice as the window's notification, until the answer is called. */
export function showNotices(): () => void {
  return onNotice(({ tone, title, description, id, duration }) => {
    toast[tone](title, { id, description, duration });
  });
}

/**
 * Tells whoever stands at this device that a print failed, and what to do about it. What the printer said goes
 * to the log and to the printers page, not into the notice.
 */
export function notifyPrintFailure(error: unknown) {
  const hint = error instanceof PrintFailure ? error.hint : undefined;
  toast.error(failureText(error, t("tessaron.printing.print_failed")), { description: hint });
}
