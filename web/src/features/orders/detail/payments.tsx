import { HandCoins } from "lucide-react";
import { useMoney } from "@/domain/money";
import { dueMinor, orderName } from "@/domain/orders/describe";
import { checksQuery, splitFamilyQuery } from "@/domain/orders/queries";
import { tips } from "@/domain/pricing/payment-methods";
import { useSetting } from "@/domain/settings";
import { useT } from "@/i18n";
import type { OrderView, TenderView } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { AmountRow } from "@/parts/orders/adjustments";
import { Tenders } from "@/parts/orders/tenders";
import { ask, Button, Detail, Details, IconButton } from "@/ui";
import { TipDialog } from "./tip-dialog";

export function Payments({ order }: { order: OrderView }) {
  const t = useT("tessaron.orders");
  const money = useMoney();
  const tipsOn = useSetting(tips).enabled;
  const isOpen = order.status === "open";

  const tipButton = (tender: TenderView) => (
    <IconButton
      icon={HandCoins}
      label={t("tip")}
      onClick={() => ask((close) => <TipDialog order={order} tender={tender} onClose={close} />)}
    />
  );

  return (
    <div>
      <Details>
        <Detail label={t("paid")}>{money(order.paidMinor, order)}</Detail>
        {isOpen && dueMinor(order) > 0 && (
          <Detail label={t("due")} tone="warn">
            {money(dueMinor(order), order)}
          </Detail>
        )}
      </Details>
      <Tenders order={order} actionsOf={tipsOn && !isOpen ? tipButton : undefined} />
    </div>
  );
}

/** The checks of an order, and the orders that it was split into or with. */
export function SplitParts({ order, onShow }: { order: OrderView; onShow(orderId: string): void }) {
  const t = useT("tessaron");
  const money = useMoney();
  const inSplit = order.status === "split" || order.parentOrderId !== null;
  const family = useNative(inSplit ? splitFamilyQuery(order.id) : null).data ?? [];
  const checks = useNative(checksQuery(order.id)).data ?? [];
  if (family.length + checks.length === 0) return null;

  function standing(totalMinor: number, paidMinor: number) {
    const due = dueMinor({ totalMinor, paidMinor });
    return due > 0 ? t("orders.due_amount", { amount: money(due, order) }) : t("split.settled");
  }

  return (
    <div>
      <h2 className="eyebrow">{t("split.parts")}</h2>
      {checks.map((check, index) => (
        <AmountRow
          key={check.id}
          label={t("split.check", { n: index + 1 })}
          detail={money(check.amountMinor, order)}
          amount={standing(check.amountMinor, check.paidMinor)}
        />
      ))}
      {family.map((part) => (
        <AmountRow
          key={part.id}
          label={orderName(part)}
          detail={money(part.totalMinor, order)}
          amount={
            ["open", "closed"].includes(part.status)
              ? standing(part.totalMinor, part.paidMinor)
              : t(`status.${part.status}`)
          }
          action={
            part.id !== order.id && (
              <Button variant="link" size="sm" onClick={() => onShow(part.id)}>
                {t("orders.show")}
              </Button>
            )
          }
        />
      ))}
    </div>
  );
}
