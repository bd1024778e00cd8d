// What can still be done with an order, by its state.

import { Ban, CircleCheck, PackageOpen, Pencil, Play, Printer, RotateCcw, ShoppingBag } from "lucide-react";
import type { ReactNode } from "react";
import { useNavigate } from "react-router";
import { useMoney } from "@/domain/money";
import { useFilled } from "@/domain/offers";
import { dueMinor } from "@/domain/orders/describe";
import { showOrder, TILL_PATH } from "@/domain/orders/till";
import { slots } from "@/domain/slots";
import { useT } from "@/i18n";
import type { OrderView } from "@/native/bindings.gen";
import { WriteOffDialog } from "@/parts/orders/write-off-dialog";
import { Slot } from "@/parts/slot";
import { ask, Button, type ButtonProps, PageFooter, toast, useSingleFlight } from "@/ui";
import { settle } from "./external-order";
import type { OrderRecord } from "./record";
import { ReturnDialog } from "./return-dialog";
import { canReturn } from "./returns";
import { NoteDialog, RenameDialog, ReopenDialog } from "./text-dialogs";

export function Actions(record: OrderRecord) {
  const { order } = record;
  const t = useT("tessaron.orders");
  const printsBagSlips = useFilled(slots.bagSlipDialog);
  const isOpen = order.status === "open";

  return (
    <PageFooter className="*:grow empty:hidden">
      {printsBagSlips && order.orderType !== "dine_in" && (
        <DialogButton
          icon={ShoppingBag}
          dialog={(close) => <Slot of={slots.bagSlipDialog} orderId={order.id} onClose={close} />}
        >
          {t("bag_slip")}
        </DialogButton>
      )}
      {isOpen && order.platform && <OpenPlatformActions {...record} />}
      {isOpen && !order.platform && <OpenTillActions order={order} />}
      {order.status === "closed" && <ClosedActions order={order} />}
    </PageFooter>
  );
}

function DialogButton({ dialog, ...button }: ButtonProps & { dialog(close: () => void): ReactNode }) {
  return <Button variant="outline" size="sm" onClick={() => ask(dialog)} {...button} />;
}

function OpenTillActions({ order }: { order: OrderView }) {
  const t = useT("tessaron");
  const navigate = useNavigate();
  const due = useMoney()(dueMinor(order), order);

  function resume() {
    showOrder(order.id);
    navigate(TILL_PATH);
  }

  return (
    <>
      {!order.tableId && (
        <DialogButton icon={Pencil} dialog={(close) => <RenameDialog order={order} onClose={close} />}>
          {t(order.tabName ? "orders.rename_tab" : "orders.name_tab")}
        </DialogButton>
      )}
      {dueMinor(order) > 0 && (
        <DialogButton
          icon={Ban}
          dialog={(close) => <WriteOffDialog orderId={order.id} amount={due} onClose={close} />}
        >
          {t("write_off.action")}
        </DialogButton>
      )}
      <Button icon={Play} onClick={resume}>
        {t("orders.resume")}
      </Button>
    </>
  );
}

function OpenPlatformActions(record: OrderRecord) {
  const { order } = record;
  const t = useT("tessaron.orders");
  const money = useMoney();
  const { run, running } = useSingleFlight();

  async function settleOrder() {
    if (await settle(record)) toast.success(t("settled_toast"));
  }

  return (
    <>
      <p className="basis-full text-caption text-fg-muted">{t("platform_no_resume")}</p>
      <DialogButton icon={Pencil} dialog={(close) => <NoteDialog order={order} onClose={close} />}>
        {t(order.note ? "edit_note" : "add_note")}
      </DialogButton>
      <Button icon={CircleCheck} busy={running !== undefined} onClick={() => run("settle", settleOrder)}>
        {t("settle", { amount: money(dueMinor(order), order) })}
      </Button>
    </>
  );
}

function ClosedActions({ order }: { order: OrderView }) {
  const t = useT("tessaron.orders");
  const printsReceipts = useFilled(slots.receiptDialog);

  return (
    <>
      <DialogButton icon={RotateCcw} dialog={(close) => <ReopenDialog order={order} onClose={close} />}>
        {t("reopen")}
      </DialogButton>
      {canReturn(order) && (
        <DialogButton icon={PackageOpen} dialog={(close) => <ReturnDialog order={order} onClose={close} />}>
          {t("return_goods")}
        </DialogButton>
      )}
      {printsReceipts && (
        <DialogButton
          icon={Printer}
          dialog={(close) => <Slot of={slots.receiptDialog} orderId={order.id} onClose={close} />}
        >
          {t("receipt")}
        </DialogButton>
      )}
    </>
  );
}
