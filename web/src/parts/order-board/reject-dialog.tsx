import type { ReactNode } from "react";
import { BOARD_REJECT_REASONS } from "@/domain/external-order/reject-reasons";
import { useT } from "@/i18n";
import { ReasonDialog } from "./reason-dialog";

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
  const reasons = BOARD_REJECT_REASONS.map(([words, key]) => ({ words, label: all(key) }));
  return (
    <ReasonDialog
      title={t("reject_title", { order: code })}
      description={notice ?? t("reject_notice")}
      reasons={reasons}
      otherLabel={t("reason_other")}
      confirmLabel={t("confirm_reject")}
      closeLabel={all("common.cancel")}
      before={extra}
      onChoose={onReject}
      onClose={onClose}
    />
  );
}
