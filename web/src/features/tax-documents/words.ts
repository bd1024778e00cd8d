// What the screens call a document's status, kind and history, in the words of Georgia's module.

import { isFields } from "@/base/fields";
import { t as translate } from "@/i18n";
import type { B2bHistoryEntry, B2bKind, B2bStatus } from "@/native/bindings.gen";
import { typed } from "@/ui";
import type { Tone } from "@/ui/tone";
import { serviceFailureText } from "./failure";

export const STATUSES: readonly B2bStatus[] = [
  "queued",
  "drafted",
  "activated",
  "sent",
  "closed",
  "confirmed",
  "refused",
  "cancel_requested",
  "cancelled",
  "error",
];

/** Every status but the three in which a document no longer stands for its order. */
const LIVE = new Set<B2bStatus>(
  STATUSES.filter((status) => !["refused", "cancelled", "error"].includes(status)),
);

/** Whether a document still carries its order's intent to have one of its kind. */
export const isLive = (status: B2bStatus) => LIVE.has(status);

const TONES: Record<B2bStatus, Tone> = {
  queued: "info",
  drafted: "info",
  activated: "ok",
  sent: "ok",
  closed: "ok",
  confirmed: "ok",
  refused: "danger",
  cancel_requested: "warn",
  cancelled: "neutral",
  error: "danger",
};

/** Any other word shows as queued. */
export function statusWord(status: string): { tone: Tone; text: string } {
  const known = STATUSES.find((each) => each === status) ?? "queued";
  return { tone: TONES[known], text: translate(`tessaron.b2b.status_${known}`) };
}

export const kindWord = (kind: B2bKind) =>
  translate(kind === "waybill" ? "tessaron.b2b.kind_waybill" : "tessaron.b2b.kind_invoice");

function detailOf(entry: B2bHistoryEntry): Record<string, unknown> {
  try {
    const detail: unknown = entry.detail ? JSON.parse(entry.detail) : {};
    return isFields(detail) ? detail : {};
  } catch {
    return {};
  }
}

/** An entry as shown: a run of like failures stands as one, remembering where it began. */
export interface ShownEntry {
  entry: B2bHistoryEntry;
  firstAttempt?: number;
}

const attemptOf = (entry: B2bHistoryEntry) => Number(detailOf(entry).attempt ?? 1) || 1;
const failure = (entry: B2bHistoryEntry) => {
  const detail = detailOf(entry);
  return { final: detail.final === true, error: String(detail.error ?? "") };
};

/** Oldest first; a non-final failure that repeats the one before it, same document and error, replaces it. */
export function collapseFailures(entries: readonly B2bHistoryEntry[]): ShownEntry[] {
  const shown: ShownEntry[] = [];
  for (const entry of entries) {
    const previous = shown.at(-1);
    if (
      entry.act === "failed" &&
      previous?.entry.act === "failed" &&
      previous.entry.documentId === entry.documentId
    ) {
      const now = failure(entry);
      const before = failure(previous.entry);
      if (!now.final && !before.final && now.error === before.error) {
        shown[shown.length - 1] = { entry, firstAttempt: previous.firstAttempt ?? attemptOf(previous.entry) };
        continue;
      }
    }
    shown.push({ entry });
  }
  return shown;
}

export function historyText({ entry, firstAttempt }: ShownEntry): string {
  const detail = detailOf(entry);
  const say = (key: string, values?: Record<string, unknown>) => translate(`tessaron.b2b.${key}`, values);
  const number =
    detail.number === undefined || detail.number === null ? undefined : typed(String(detail.number));
  switch (entry.act) {
    case "requested":
      return say("corrects" in detail ? "history_requested_correction" : "history_requested");
    case "buyer_set":
      return say("history_buyer_set", { name: typed(String(detail.buyerName ?? "")) });
    case "drafted":
      return say("history_drafted");
    case "issued":
      if (entry.status === "sent")
        return number ? say("history_sent_number", { number }) : say("history_sent");
      return number ? say("history_issued_number", { number }) : say("history_issued");
    case "failed": {
      const stored = String(detail.error ?? "");
      const error = typed(serviceFailureText(stored) ?? stored);
      if (detail.final === true) return say("history_failed_final", { error });
      const attempt = attemptOf(entry);
      if (firstAttempt !== undefined && firstAttempt !== attempt)
        return say("history_failed_run", {
          from: typed(String(firstAttempt)),
          to: typed(String(attempt)),
          error,
        });
      return say("history_failed", { attempt: typed(String(attempt)), error });
    }
    case "closed":
      return say("history_closed");
    case "reconciled":
      return say(
        entry.status === "confirmed"
          ? "history_confirmed"
          : entry.status === "refused"
            ? "history_refused"
            : "history_cancelled",
      );
    case "withdrawn":
      return say("history_withdrawn");
    case "cancel_requested":
      return say("history_cancel_requested");
    case "retried":
      return say("history_retried");
    case "recorded":
      return say("history_recorded");
    default:
      return statusWord(entry.status).text;
  }
}

/** The service's own names of its waybill types, shown when the interface speaks Georgian. */
const WAYBILL_TYPE_NAMES_KA: Record<number, string> = {
  1: "შიდა გადაზიდვა",
  2: "მიწოდება ტრანსპორტირებით",
  3: "მიწოდება ტრანსპორტირების გარეშე",
  4: "დისტრიბუცია",
  5: "საქონლის უკან დაბრუნება",
  6: "ქვე-ზედნადები",
};

export function waybillTypeName(type: number, language: string): string {
  return (
    (language.startsWith("ka") && WAYBILL_TYPE_NAMES_KA[type]) ||
    translate(`tessaron.b2b.waybill_type_${type}`)
  );
}
