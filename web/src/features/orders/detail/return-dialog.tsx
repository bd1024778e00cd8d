// Goods come back, and money goes back to the payments that bought them.

import { useState } from "react";
import { useBusinessDate } from "@/domain/business-date";
import { daysBetween } from "@/domain/calendar";
import { MILLI, plainQuantity, QUANTITY_DECIMALS, quantityText, unitSymbol } from "@/domain/measures";
import { useModule } from "@/domain/modules";
import { inCurrency, useMoney, useMoneyFormat } from "@/domain/money";
import { returnWindowDays } from "@/domain/orders/approvals";
import { orderName, refundableMinor, useLineName } from "@/domain/orders/describe";
import { submitOnOrder } from "@/domain/orders/submit";
import { useSetting } from "@/domain/settings";
import { useT } from "@/i18n";
import type { OrderItemView, OrderView, TenderView } from "@/native/bindings.gen";
import { MoneyInput } from "@/parts/amount-inputs";
import { ReasonField } from "@/parts/orders/reason";
import { tenderLabel } from "@/parts/orders/tenders";
import {
  Banner,
  Button,
  Checkbox,
  CommandDialog,
  Detail,
  Details,
  Field,
  List,
  NumberInput,
  Stepper,
  toast,
} from "@/ui";
import {
  type AmountsById,
  refundableTenders,
  returnableLines,
  returnableMilli,
  spreadOver,
  worthMinor,
} from "./returns";

export function ReturnDialog({ order, onClose }: { order: OrderView; onClose(): void }) {
  const t = useT("tessaron.returns");
  const money = useMoney();
  const tracksStock = useModule("inventory");
  const [quantities, setQuantities] = useState<AmountsById>({});
  const [restocking, setRestocking] = useState<Record<string, boolean>>({});
  const [typedRefunds, setTypedRefunds] = useState<AmountsById>();
  const [reason, setReason] = useState("");

  const lines = returnableLines(order);
  const tenders = refundableTenders(order);
  const worth = worthMinor(order, quantities);
  const refunds = typedRefunds ?? spreadOver(tenders, worth);
  const refundMinor = Object.values(refunds).reduce((sum, minor) => sum + minor, 0);

  const quantityOf = (line: OrderItemView) => quantities[line.id] ?? 0;
  const refundOf = (tender: TenderView) => refunds[tender.id] ?? 0;
  const restockOf = (line: OrderItemView) =>
    tracksStock && line.movesStock ? (restocking[line.id] ?? true) : undefined;
  const chosen = lines.filter((line) => quantityOf(line) > 0);
  const withinBounds =
    chosen.every((line) => quantityOf(line) <= returnableMilli(line)) &&
    tenders.every((tender) => refundOf(tender) <= refundableMinor(tender));

  function choose(changed: AmountsById) {
    setQuantities({ ...quantities, ...changed });
    setTypedRefunds(undefined);
  }
  const chooseAll = () => choose(Object.fromEntries(lines.map((line) => [line.id, returnableMilli(line)])));

  const title = t("title", { order: orderName(order) });
  async function takeBack() {
    const payload = {
      orderId: order.id,
      lines: chosen.map((line) => ({
        orderItemId: line.id,
        qtyMilli: quantityOf(line),
        restock: restockOf(line) ?? false,
      })),
      refunds: tenders
        .filter((tender) => refundOf(tender) > 0)
        .map((tender) => ({ originalTenderId: tender.id, amountMinor: refundOf(tender) })),
      reason: reason.trim(),
    };
    const outcome = await submitOnOrder("return.apply", payload, title);
    if (outcome) toast.success(t("done", { amount: money(refundMinor, order) }));
    return outcome;
  }

  return (
    <CommandDialog
      destructive
      size="xl"
      title={title}
      description={t("hint")}
      confirmLabel={
        refundMinor > 0 ? t("confirm", { amount: money(refundMinor, order) }) : t("confirm_no_refund")
      }
      ready={chosen.length > 0 && withinBounds && reason.trim() !== ""}
      submit={takeBack}
      onClose={onClose}
      otherAction={
        <Button variant="ghost" className="me-auto" onClick={chooseAll}>
          {t("everything")}
        </Button>
      }
    >
      <WindowNotice soldOn={order.businessDate} />
      <div className="grid items-start gap-5 sm:grid-cols-[5fr_4fr]">
        <List>
          {lines.map((line) => (
            <ReturnedLine
              key={line.id}
              line={line}
              milli={quantityOf(line)}
              onChange={(milli) => choose({ [line.id]: milli })}
              restock={restockOf(line)}
              onRestockChange={(restock) => setRestocking({ ...restocking, [line.id]: restock })}
            />
          ))}
        </List>
        <div className="flex flex-col gap-4">
          <Details>
            <Detail label={t("worth")}>{money(worth, order)}</Detail>
          </Details>
          {tenders.map((tender) => (
            <RefundField
              key={tender.id}
              order={order}
              tender={tender}
              minor={refundOf(tender)}
              onChange={(minor) => setTypedRefunds({ ...refunds, [tender.id]: minor })}
            />
          ))}
          <ReasonField act="return" value={reason} onChange={setReason} />
        </div>
      </div>
    </CommandDialog>
  );
}

function WindowNotice({ soldOn }: { soldOn: string }) {
  const t = useT("tessaron.returns");
  const windowDays = useSetting(returnWindowDays);
  const days = daysBetween(soldOn, useBusinessDate() ?? soldOn);
  return days > windowDays && <Banner tone="warn">{t("beyond_window", { days, windowDays })}</Banner>;
}

interface ReturnedLineProps {
  line: OrderItemView;
  milli: number;
  onChange(milli: number): void;
  /** Absent for goods whose stock is not kept. */
  restock: boolean | undefined;
  onRestockChange(restock: boolean): void;
}

function ReturnedLine({ line, milli, onChange, restock, onRestockChange }: ReturnedLineProps) {
  const t = useT("tessaron.returns");
  const name = useLineName()(line);
  const limit = returnableMilli(line);
  const upTo = t("up_to", { limit: line.measure ? quantityText(limit, line.measure) : plainQuantity(limit) });

  return (
    <div>
      <Field layout="row" label={name} hint={milli <= limit && upTo} error={milli > limit && upTo}>
        {line.measure ? (
          <NumberInput
            className="w-36"
            decimals={QUANTITY_DECIMALS}
            suffix={unitSymbol(line.measure)}
            value={milli / MILLI || null}
            onChange={(amount) => onChange(Math.round((amount ?? 0) * MILLI))}
          />
        ) : (
          <Stepper
            max={limit / MILLI}
            value={milli / MILLI}
            onChange={(count) => onChange(Math.round(count * MILLI))}
          />
        )}
      </Field>
      {milli > 0 && restock !== undefined && (
        <Checkbox label={t("restock")} checked={restock} onChange={onRestockChange} />
      )}
    </div>
  );
}

interface RefundFieldProps {
  order: OrderView;
  tender: TenderView;
  minor: number;
  onChange(minor: number): void;
}

function RefundField({ order, tender, minor, onChange }: RefundFieldProps) {
  const t = useT("tessaron.returns");
  const format = inCurrency(useMoneyFormat(), order);
  const limit = refundableMinor(tender);
  const upTo = t("up_to", { limit: useMoney()(limit, order) });

  return (
    <Field
      label={t("refund_to", { method: tenderLabel(tender) })}
      hint={minor <= limit && upTo}
      error={minor > limit && upTo}
    >
      <MoneyInput format={format} value={minor} onChange={(typed) => onChange(typed ?? 0)} />
    </Field>
  );
}
