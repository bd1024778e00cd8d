// A printer's last print from this device, as its row says it: when it went through, or what it answered when
// it did not.

import { CircleAlert, CircleCheck } from "lucide-react";
import { useDates } from "@/domain/dates";
import { usePrintOutcome } from "@/domain/printing/outcomes";
import { useT } from "@/i18n";
import { cn } from "@/ui";

export function PrintOutcomeLine({ printerId, className }: { printerId: string; className?: string }) {
  const t = useT("tessaron.printers");
  const dates = useDates();
  const outcome = usePrintOutcome(printerId);
  if (!outcome) return null;

  const at = dates.timeOrDateTime(outcome.at);
  const failed = outcome.failure !== undefined;
  const Icon = failed ? CircleAlert : CircleCheck;
  return (
    <span
      role="status"
      className={cn(
        "flex items-start gap-1.5 text-caption",
        failed ? "text-status-danger-fg" : "text-status-ok-fg",
        className,
      )}
    >
      <Icon className="mt-0.5 size-4 shrink-0" />
      <span className="min-w-0 wrap-anywhere">
        {failed ? t("last_failed", { at, failure: outcome.failure }) : t("last_ok", { at })}
      </span>
    </span>
  );
}
