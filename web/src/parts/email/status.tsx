import { dates } from "@/domain/dates";
import { t } from "@/i18n";
import type { EmailOutboxRow } from "@/native/bindings.gen";
import { Badge, type Tone } from "@/ui";

export const OUTBOX_STATUSES = ["pending", "sent", "failed", "rejected", "cancelled"] as const;

const TONES: Record<string, Tone> = {
  sent: "ok",
  failed: "danger",
  rejected: "danger",
  cancelled: "neutral",
  pending: "info",
};

export const statusWord = (status: string) => t(`tessaron.email.status_${status}`);

/** A message that went out whole without an answer to its end: it may have arrived, and only a person says. */
export const mayHaveArrived = (row: Pick<EmailOutboxRow, "status" | "unconfirmed">) =>
  row.unconfirmed && row.status === "failed";

/** One that may have arrived and was left as it is. */
export const leftAsItIs = (row: Pick<EmailOutboxRow, "status" | "unconfirmed">) =>
  row.unconfirmed && row.status === "cancelled";

export function OutboxStatusBadge({ row }: { row: Pick<EmailOutboxRow, "status" | "unconfirmed"> }) {
  if (mayHaveArrived(row)) return <Badge tone="warn">{t("tessaron.email.status_unconfirmed")}</Badge>;
  if (leftAsItIs(row)) return <Badge tone="neutral">{t("tessaron.email.status_left")}</Badge>;
  return <Badge tone={TONES[row.status] ?? "neutral"}>{statusWord(row.status)}</Badge>;
}

export function kindLabel(kind: string): string {
  if (kind === "purchase_order") return t("tessaron.purchasing.purchase_order");
  if (kind === "receipt" || kind === "bill" || kind === "check") return t(`tessaron.email.kind_${kind}`);
  return t("tessaron.email.kind_report_close");
}

const isInstant = (text: string) => !Number.isNaN(Date.parse(text));

/** The local hour and minute of a stored time; the text itself when it is no time. */
export const clockOf = (text: string) => (isInstant(text) ? dates().time(text) : text);

/** The local date and time of a stored time; the text itself when it is no time. */
export const momentOf = (text: string) => (isInstant(text) ? dates().dateTime(text) : text);
