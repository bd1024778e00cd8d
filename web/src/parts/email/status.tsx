import { dates } from "@/domain/dates";
import { t } from "@/i18n";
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

export function OutboxStatusBadge({ status }: { status: string }) {
  return <Badge tone={TONES[status] ?? "neutral"}>{statusWord(status)}</Badge>;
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
