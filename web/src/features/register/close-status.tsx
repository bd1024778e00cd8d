// Whether the back office has a day's close, and what it had to say about it.

import { closeAnswerText, readCloseAnswer } from "@/domain/backoffice/close-answers";
import { asTexts, parseJson } from "@/domain/json-readers";
import { t, useT } from "@/i18n";
import type { CloseQueueRow } from "@/native/bindings.gen";
import { Badge } from "@/ui";

const NOT_RETRYABLE = ["VALIDATION", "PERIOD_CLOSED", "NO_PERIOD", "UNAUTHENTICATED"];

function closeRemarks({ status, lastError, warnings }: CloseQueueRow): string[] {
  if (status === "pushed")
    return asTexts(parseJson(warnings)).map((warning) => closeAnswerText("warn", warning));
  if (!lastError) return [];
  const retryable = !NOT_RETRYABLE.includes(readCloseAnswer(lastError).code);
  const advice = t(retryable ? "tessaron.register.close_retryable" : "tessaron.register.close_not_retryable");
  return [closeAnswerText("err", lastError), advice];
}

const TONES = { pushed: "ok", pending: "warn", rejected: "danger" } as const;

export function CloseStatus({ close }: { close: CloseQueueRow }) {
  const t = useT("tessaron.register");
  return (
    <div className="flex max-w-64 flex-col gap-0.5 whitespace-normal text-caption text-fg-muted">
      <Badge tone={TONES[close.status]}>{t(`close_${close.status}`, { count: close.attempts })}</Badge>
      {closeRemarks(close).map((remark) => (
        <span key={remark}>{remark}</span>
      ))}
    </div>
  );
}
