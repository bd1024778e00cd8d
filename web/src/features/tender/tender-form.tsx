import { Check } from "lucide-react";
import { useState } from "react";
import { sleep } from "@/base/sleep";
import { useMoney } from "@/domain/money";
import { useMoneyEntry } from "@/domain/money-entry";
import { type PaymentMethod, tips } from "@/domain/pricing/payment-methods";
import { useSetting } from "@/domain/settings";
import { useT } from "@/i18n";
import type { OrderView, TenderApplyPayload } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { openRegisterQuery } from "@/parts/register";
import {
  Banner,
  Button,
  Card,
  createSingleFlight,
  Detail,
  Details,
  EmptyState,
  Numpad,
  PageBody,
} from "@/ui";
import { AmountBox } from "./amount-box";
import { MethodTile, useMethods } from "./methods";
import { type Bill, exactEntry, quickEntries, type Tender, tenderFor } from "./tender";

export type Payment = Omit<TenderApplyPayload, "orderId" | "checkId">;

/**
 * A payment is over before a finger can bounce, and by then the same button would take the rest of the
 * bill, or the next guest's. So it rests a moment, whichever bill is showing.
 */
const REST_AFTER_PAYMENT_MS = 600;
const paying = createSingleFlight<"payment">();

function paymentOf(
  order: OrderView,
  method: PaymentMethod,
  { amountMinor, surchargeMinor, tipMinor }: Tender,
): Payment {
  const way = order.platform
    ? ({ method: "platform", platform: order.platform } as const)
    : { method: method.kind, methodId: method.id };
  return { ...way, amountMinor, surchargeMinor, tipMinor };
}

interface TenderFormProps {
  order: OrderView;
  bill: Bill;
  onTake(payment: Payment): Promise<void>;
}

export function TenderForm({ order, bill, onTake }: TenderFormProps) {
  const t = useT("tessaron.payment");
  const money = useMoney();
  const entry = useMoneyEntry(order);
  const methods = useMethods(order);
  const takesTips = useSetting(tips).enabled && !order.platform;
  const registerClosed = useNative(openRegisterQuery).data === null;
  const busy = paying.useRunning() !== undefined;

  const [methodId, setMethodId] = useState<string>();
  const [typed, setTyped] = useState({ amount: "", tip: "" });
  const [banknoteMinor, setBanknoteMinor] = useState<number>();
  const [field, setField] = useState<keyof typeof typed>("amount");

  const method = methods.find(({ id }) => id === methodId) ?? methods[0];
  if (!method) return <EmptyState title={t("no_methods")} />;

  const tipMinor = entry.parse(typed.tip) ?? 0;
  const exactMinor = exactEntry(bill, method, tipMinor);
  const offeredMinor = banknoteMinor ?? exactMinor;
  const tender = tenderFor(bill, method, entry.parse(typed.amount) ?? offeredMinor, tipMinor);

  /** Typing afterwards starts afresh, rather than adding digits to it. */
  function offerAmount(minor: number) {
    setBanknoteMinor(minor === exactMinor ? undefined : minor);
    setTyped({ ...typed, amount: "" });
    setField("amount");
  }

  const take = () =>
    paying.run("payment", async () => {
      await onTake(paymentOf(order, method, tender));
      await sleep(REST_AFTER_PAYMENT_MS);
    });

  const amountBox = (name: typeof field, label: string, fallbackMinor: number) => (
    <AmountBox
      label={label}
      typed={typed[name]}
      fallback={entry.write(fallbackMinor)}
      mark={entry.mark}
      active={field === name}
      onActivate={() => setField(name)}
    />
  );

  return (
    <>
      <PageBody className="@container">
        <div className="grid gap-4 @lg:grid-cols-2">
          <div className="flex flex-col gap-3">
            <AmountDue order={order} bill={bill} method={method} tender={tender} />
            <div className="grid grid-cols-[repeat(auto-fit,minmax(5.5rem,1fr))] gap-2">
              {methods.map((each) => (
                <MethodTile
                  key={each.id}
                  method={each}
                  order={order}
                  bill={bill}
                  selected={each === method}
                  onSelect={() => {
                    setMethodId(each.id);
                    setBanknoteMinor(undefined);
                  }}
                />
              ))}
            </div>
            <div className="grid grid-cols-2 gap-2">
              {quickEntries(bill, method, tipMinor).map((minor) => (
                <Button
                  key={minor}
                  variant="outline"
                  size="xl"
                  className="px-2 tabular-nums only:col-span-2"
                  onClick={() => offerAmount(minor)}
                >
                  {money(minor, order)}
                </Button>
              ))}
            </div>
            {registerClosed && (
              <Banner tone="warn" title={t("register_closed")}>
                {t("register_closed_hint")}
              </Banner>
            )}
            {tender.problem === "exceeds_due" && (
              <Banner tone="danger">
                {t("exceeds_due", { option: method.label, amount: money(bill.dueMinor, order) })}
              </Banner>
            )}
          </div>
          <div className="flex flex-col gap-2">
            {amountBox("amount", t(method.kind === "cash" ? "received" : "amount"), offeredMinor)}
            {takesTips && amountBox("tip", t("tip"), 0)}
            <Numpad
              className="@lg:*:auto-rows-[clamp(60px,11.5vh,5rem)]"
              hideActions
              value={typed[field]}
              onChange={(text) => setTyped({ ...typed, [field]: text })}
              {...entry.keys}
            />
          </div>
        </div>
      </PageBody>
      <footer className="shrink-0 px-5 pb-3 narrow:px-3">
        <Button
          size="xl"
          icon={Check}
          className="w-full"
          busy={busy}
          disabled={registerClosed || tender.problem !== undefined}
          onClick={take}
        >
          {t("take", { amount: money(tender.handedOverMinor, order), method: method.label })}
        </Button>
      </footer>
    </>
  );
}

interface AmountDueProps {
  order: OrderView;
  bill: Bill;
  method: PaymentMethod;
  tender: Tender;
}

/** What is due, and what the payment as it is keyed in would come to. */
function AmountDue({ order, bill, method, tender }: AmountDueProps) {
  const t = useT("tessaron.payment");
  const money = useMoney();
  const amount = (minor: number) => money(minor, order);
  const roundingMinor = method.kind === "cash" ? bill.cashDueMinor - bill.dueMinor : 0;

  return (
    <Card className="min-h-48 gap-2">
      <p className="eyebrow">{t("due")}</p>
      <output aria-label={t("due")} className="font-bold text-5xl tabular-nums tracking-tight">
        {amount(bill.dueMinor + roundingMinor)}
      </output>
      {roundingMinor !== 0 && (
        <p className="text-caption text-fg-muted">
          {t(roundingMinor > 0 ? "rounds_up" : "rounds_down", {
            bill: amount(bill.dueMinor),
            amount: amount(bill.cashDueMinor),
            delta: amount(Math.abs(roundingMinor)),
          })}
        </p>
      )}
      <Details className="mt-auto">
        {tender.surchargeMinor > 0 && (
          <Detail label={method.surcharge?.label ?? t("surcharge")}>{amount(tender.surchargeMinor)}</Detail>
        )}
        {tender.tipMinor > 0 && <Detail label={t("tip")}>{amount(tender.tipMinor)}</Detail>}
        {tender.remainingMinor > 0 && !tender.problem && (
          <Detail label={t("left_after")} tone="warn">
            {amount(tender.remainingMinor)}
          </Detail>
        )}
        {tender.changeMinor > 0 && (
          <Detail label={t("change")} tone="ok" total>
            {amount(tender.changeMinor)}
          </Detail>
        )}
      </Details>
    </Card>
  );
}
