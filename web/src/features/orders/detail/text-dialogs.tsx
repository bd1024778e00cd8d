// The changes to an order that take one text.

import { orderName } from "@/domain/orders/describe";
import { submitOnOrder } from "@/domain/orders/submit";
import { WALK_IN_TAB } from "@/domain/orders/till";
import { useT } from "@/i18n";
import { type OrderView, textLimits } from "@/native/bindings.gen";
import { ReasonField } from "@/parts/orders/reason";
import { Input, TextArea, TextCommandDialog } from "@/ui";

interface OrderDialogProps {
  order: OrderView;
  onClose(): void;
}

export function RenameDialog({ order, onClose }: OrderDialogProps) {
  const t = useT();
  const title = t("tessaron.orders.tab_name");
  return (
    <TextCommandDialog
      size="sm"
      title={title}
      confirmLabel={t("common.save")}
      current={order.tabName === WALK_IN_TAB ? "" : (order.tabName ?? "")}
      field={(name, setName) => (
        <Input limit={textLimits.commandText} aria-label={title} value={name} onValueChange={setName} />
      )}
      submit={(tabName) => submitOnOrder("order.update", { orderId: order.id, tabName })}
      onClose={onClose}
    />
  );
}

export function NoteDialog({ order, onClose }: OrderDialogProps) {
  const t = useT();
  const title = t("tessaron.order.order_note");
  return (
    <TextCommandDialog
      allowEmpty
      title={title}
      confirmLabel={t("common.save")}
      current={order.note ?? ""}
      field={(note, setNote) => (
        <TextArea limit={textLimits.commandText} aria-label={title} value={note} onValueChange={setNote} />
      )}
      submit={(note) => submitOnOrder("order.update", { orderId: order.id, note })}
      onClose={onClose}
    />
  );
}

export function ReopenDialog({ order, onClose }: OrderDialogProps) {
  const t = useT("tessaron.orders");
  const title = t("reopen_title", { order: orderName(order) });
  return (
    <TextCommandDialog
      title={title}
      description={t("reopen_hint")}
      confirmLabel={t("reopen")}
      field={(reason, setReason) => <ReasonField act="reopen" value={reason} onChange={setReason} />}
      submit={(reason) => submitOnOrder("order.reopen", { orderId: order.id, reason }, title)}
      onClose={onClose}
    />
  );
}
