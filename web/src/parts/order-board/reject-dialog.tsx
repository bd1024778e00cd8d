import type { ReactNode } from "react";
import { useT } from "@/i18n";
import { ReasonDialog } from "./reason-dialog";

/** The reasons a venue gives most, sent in English whatever the screen's language. */
export const REJECT_REASONS = [
  "Item out of stock",
  "Too busy right now — cannot prepare this in time",
  "Closing soon — cannot prepare this before we close",
] as const;

const REASON_KEYS = ["reason_out_of_stock", "reason_too_busy", "reason_closing_soon"] as const;

/** Asks why an order is refused; choosing a reason is the confirmation. */
export function RejectDialog({
  code,
  notice,
  extra,
  onReject,
  onClose,
}: {
  /** "#A12", else the order's id. */
  code: string;
  notice?: string;
  extra?: ReactNode;
  onReject(reason: string): void;
  onClose(): void;
}) {
  const t = useT("tessaron.order_board");
  const all = useT();
  return (
    <ReasonDialog
      title={t("reject_title", { order: code })}
      description={notice ?? t("reject_notice")}
      reasons={REJECT_REASONS.map((words, index) => ({ words, label: t(REASON_KEYS[index] ?? "") }))}
      otherLabel={t("reason_other")}
      confirmLabel={t("confirm_reject")}
      closeLabel={all("common.cancel")}
      before={extra}
      onChoose={onReject}
      onClose={onClose}
    />
  );
}
