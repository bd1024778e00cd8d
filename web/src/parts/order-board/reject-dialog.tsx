import { useState } from "react";
import { useT } from "@/i18n";
import { Button, Field, Input, Modal } from "@/ui";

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
  extra?: React.ReactNode;
  onReject(reason: string): void;
  onClose(): void;
}) {
  const t = useT("tessaron.order_board");
  const all = useT();
  const [other, setOther] = useState("");
  return (
    <Modal
      title={t("reject_title", { order: code })}
      description={notice ?? t("reject_notice")}
      onClose={onClose}
      preventOutsideClose={other.trim() !== ""}
      footer={
        <Button variant="ghost" onClick={onClose}>
          {all("common.cancel")}
        </Button>
      }
    >
      {extra}
      <div className="flex flex-col gap-2">
        {REJECT_REASONS.map((reason, index) => (
          <Button key={reason} variant="outline" size="lg" onClick={() => onReject(reason)}>
            {t(REASON_KEYS[index] ?? "")}
          </Button>
        ))}
      </div>
      <Field label={t("reason_other")}>
        <Input value={other} onValueChange={setOther} />
      </Field>
      <Button variant="destructive" disabled={other.trim() === ""} onClick={() => onReject(other.trim())}>
        {t("confirm_reject")}
      </Button>
    </Modal>
  );
}
