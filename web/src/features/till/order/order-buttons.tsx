import { Ban, Check, ChefHat, Percent, ReceiptText, Trash2 } from "lucide-react";
import { useMoney } from "@/domain/money";
import { dueMinor, unsentCount } from "@/domain/orders/describe";
import { ordering } from "@/domain/orders/settings";
import { useTill } from "@/domain/orders/till";
import { useSetting } from "@/domain/settings";
import { useT } from "@/i18n";
import type { OrderView } from "@/native/bindings.gen";
import { useBillPreview } from "@/parts/orders/bill-preview";
import { Badge, Button, type ButtonProps } from "@/ui";
import { act, useRunningAction } from "../turns";
import type { Sale } from "../use-sale";
import { useCanAttachCustomer } from "./customer";
import { giveDiscount } from "./discount-dialog";
import { canDiscard, discardOrder, sendToKitchen, settle, voidOrder } from "./order-actions";

const MINOR = { variant: "ghost", size: "sm", className: "flex-auto gap-1.5 px-1 text-fg-muted" } as const;

/** The foot of an open order. */
export function OrderButtons({ sale, order }: { sale: Sale; order: OrderView }) {
  const t = useT("tessaron.order");
  const discount = () => act("discount", () => giveDiscount({ order, title: t("discount_order") }));
  return (
    <>
      <div className="flex flex-wrap">
        <Button
          {...MINOR}
          icon={Percent}
          disabled={!sale.editable || order.totalMinor <= 0}
          onClick={discount}
        >
          {t("discount")}
        </Button>
        <BillButton {...MINOR} order={order} disabled={order.items.length === 0}>
          {t("bill")}
        </BillButton>
        {!order.parentOrderId && <AbandonButton order={order} />}
      </div>
      <div className="flex gap-2">
        {/* A long "Send to kitchen" wraps and gives way, so that Pay and its amount keep room to show whole. */}
        <SendButton
          orderId={order.id}
          count={unsentCount(order)}
          variant="outline"
          className="min-w-0 shrink whitespace-normal px-3 text-caption leading-tight"
        />
        <PayButton order={order} />
      </div>
    </>
  );
}

function AbandonButton({ order }: { order: OrderView }) {
  const t = useT("tessaron.order");
  return canDiscard(order) ? (
    <Button {...MINOR} icon={Trash2} onClick={() => act("discard", () => discardOrder(order))}>
      {t("discard")}
    </Button>
  ) : (
    <Button {...MINOR} icon={Ban} onClick={() => act("void", () => voidOrder(order))}>
      {t("void_order")}
    </Button>
  );
}

export function SendButton({ orderId, count, ...button }: ButtonProps & { orderId: string; count: number }) {
  const t = useT("tessaron.order");
  const sending = useRunningAction() === "send";
  return (
    <Button
      size="xl"
      icon={ChefHat}
      disabled={count === 0}
      busy={sending}
      onClick={() => act("send", () => sendToKitchen(orderId))}
      {...button}
    >
      {t("send")}
      {count > 0 && <Badge tone="primary">{count}</Badge>}
    </Button>
  );
}

function PayButton({ order }: { order: OrderView }) {
  const t = useT("tessaron.order");
  const money = useMoney();
  const paying = useTill((till) => till.paying);
  const requiresCustomer = useSetting(ordering.requireCustomer);
  const wantsCustomer = useCanAttachCustomer() && requiresCustomer;
  const owesNothing = order.items.length > 0 && dueMinor(order) === 0;
  return (
    <Button
      size="xl"
      className="min-w-28 flex-1 gap-1.5 px-2"
      icon={owesNothing ? Check : undefined}
      disabled={!owesNothing && (paying || dueMinor(order) === 0)}
      onClick={() => act("settle", () => settle(order.id, { wantsCustomer }))}
    >
      {owesNothing ? (
        t("close")
      ) : (
        <span className="flex flex-wrap justify-center gap-x-1.5 leading-tight">
          {t("pay")} <span className="tabular-nums">{money(dueMinor(order), order)}</span>
        </span>
      )}
    </Button>
  );
}

/** Opens the preview of the bill or, once it is paid, of the receipt. */
export function BillButton({
  order,
  checkId,
  ...button
}: ButtonProps & { order: OrderView; checkId?: string }) {
  const bill = useBillPreview(order.id);
  if (!bill.canPreview) return null;
  return (
    <>
      <Button icon={ReceiptText} onClick={() => bill.preview(checkId)} {...button} />
      {bill.dialog}
    </>
  );
}
