import { submitOnOrder } from "@/domain/orders/submit";
import { useT } from "@/i18n";
import { TextCommandDialog } from "@/ui";
import { ReasonField } from "./reason";

interface WriteOffDialogProps {
  orderId: string;
  /** What is still owed, as it is shown. */
  amount: string;
  onClose(): void;
}

/** Ends an open order whose rest will never be paid. */
export function WriteOffDialog({ orderId, amount, onClose }: WriteOffDialogProps) {
  const t = useT("tessaron.write_off");
  const title = t("title", { amount });
  return (
    <TextCommandDialog
      destructive
      title={title}
      description={t("hint")}
      confirmLabel={t("action")}
      field={(reason, setReason) => <ReasonField act="write_off" value={reason} onChange={setReason} />}
      submit={(reason) => submitOnOrder("order.write_off", { orderId, reason }, title)}
      onClose={onClose}
    />
  );
}
