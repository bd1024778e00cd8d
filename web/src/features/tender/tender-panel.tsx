import { Split } from "lucide-react";
import { useState } from "react";
import { dueMinor, orderNumberText, orderPlace } from "@/domain/orders/describe";
import { checksQuery, splitFamilyQuery } from "@/domain/orders/queries";
import { submitOnOrder } from "@/domain/orders/submit";
import { useT } from "@/i18n";
import type { CheckView, OrderView, SubmitOutcome } from "@/native/bindings.gen";
import { firstEventOf } from "@/native/events";
import { useNative } from "@/native/query";
import { showChangeDue } from "@/parts/orders/change-due";
import { Button, LoadingState, Page, PageHeader, typed } from "@/ui";
import { unpaidOf } from "./check-due";
import { Checks } from "./checks";
import { SplitView } from "./split-view";
import type { Bill } from "./tender";
import { type Payment, TenderForm } from "./tender-form";

interface TenderPanelProps {
  order: OrderView;
  onClose(): void;
  onContinueWith(orderId: string): void;
}

function billOf(order: OrderView, check: CheckView | undefined): Bill {
  return {
    dueMinor: check ? unpaidOf(check) : dueMinor(order),
    cashDueMinor: (check ?? order).cashDueMinor,
    orderTotalMinor: order.totalMinor,
  };
}

function changeOf({ events }: SubmitOutcome): number {
  return firstEventOf(events, "tender.applied")?.payload.changeMinor ?? 0;
}

export function TenderPanel({ order, onClose, onContinueWith }: TenderPanelProps) {
  const t = useT("tessaron.payment");
  const checks = useNative(checksQuery(order.id)).data;
  const family = useNative(order.parentOrderId ? splitFamilyQuery(order.parentOrderId) : null).data;
  const [splitting, setSplitting] = useState(false);
  const [pickedCheckId, setPickedCheckId] = useState<string>();

  if (!checks) return <LoadingState />;
  if (splitting)
    return <SplitView order={order} onBack={() => setSplitting(false)} onSplit={onContinueWith} />;

  const unpaid = checks.filter((each) => unpaidOf(each) > 0);
  const check = unpaid.find(({ id }) => id === pickedCheckId) ?? unpaid[0];
  const bill = billOf(order, check);

  async function take(payment: Payment) {
    const outcome = await submitOnOrder("tender.apply", {
      orderId: order.id,
      checkId: check?.id,
      ...payment,
    });
    if (!outcome) return;
    showChangeDue(changeOf(outcome), order);
    if (!outcome.events.some(({ type }) => type === "order.closed")) return;

    const next = family?.find(({ id, status }) => id !== order.id && status === "open");
    if (next) onContinueWith(next.id);
    else onClose();
  }

  return (
    <Page role="region" aria-label={t("title")}>
      <PageHeader
        title={t("title")}
        description={[orderNumberText(order), typed(orderPlace(order))].filter(Boolean).join(" · ")}
        onBack={onClose}
        actions={
          checks.length === 0 &&
          !order.parentOrderId && (
            <Button
              variant="outline"
              icon={Split}
              disabled={order.totalMinor <= 0}
              onClick={() => setSplitting(true)}
            >
              {t("split")}
            </Button>
          )
        }
      />
      {checks.length > 0 && (
        <Checks order={order} checks={checks} selected={check} onSelect={setPickedCheckId} />
      )}
      <TenderForm key={`${check?.id}:${order.paidMinor}`} order={order} bill={bill} onTake={take} />
    </Page>
  );
}
