import { useState } from "react";
import { useMoney } from "@/domain/money";
import { useMoneyEntry } from "@/domain/money-entry";
import { parseMoney } from "@/domain/money-format";
import { submitOnOrder } from "@/domain/orders/submit";
import { useT } from "@/i18n";
import type { DiscountKind, OrderItemView, OrderView } from "@/native/bindings.gen";
import { ReasonField } from "@/parts/orders/reason";
import { ask, Button, Detail, Details, Modal, Numpad, NumpadDisplay, Segmented, useSingleFlight } from "@/ui";
import { discountFigures } from "./discount-figures";

const PERCENT_PRESETS = ["5", "10", "15", "20", "50"].map((value) => ({ value, label: `${value}%` }));

/** A percentage with two decimals is a whole number of basis points. */
const PERCENT_DECIMALS = 2;

interface DiscountTarget {
  order: OrderView;
  /** Without one the whole order is discounted. */
  line?: OrderItemView;
  title: string;
}

export function giveDiscount(target: DiscountTarget) {
  return ask((close) => <DiscountDialog {...target} onClose={close} />);
}

function leftToDiscount({ order, line }: DiscountTarget): number {
  if (!line) return order.totalMinor;
  return order.discounts
    .filter((discount) => discount.orderItemId === line.id)
    .reduce((left, discount) => left - discount.amountMinor, line.lineTotalMinor);
}

function DiscountDialog({ onClose, ...target }: DiscountTarget & { onClose(): void }) {
  const { order, line, title } = target;
  const t = useT("tessaron.order");
  const money = useMoney();
  const entry = useMoneyEntry(order);
  const [kind, setKind] = useState<DiscountKind>("percent");
  const [typed, setTyped] = useState("");
  const [reason, setReason] = useState("");
  const { run, running } = useSingleFlight();

  const percent = kind === "percent";
  const value = (percent ? parseMoney(typed, PERCENT_DECIMALS) : entry.parse(typed)) ?? 0;
  const baseMinor = leftToDiscount(target);
  const figures = discountFigures(kind, value, baseMinor);
  const { problem } = figures;
  const problemText =
    problem && t(`discount_${problem}`, { percent: "100 %", amount: money(Math.max(0, baseMinor), order) });

  async function apply() {
    if (figures.problem) return;
    const payload = { orderId: order.id, orderItemId: line?.id, kind, value, reason: reason.trim() };
    const what = `${title} · ${money(figures.offMinor, order)}`;
    if (await submitOnOrder("discount.apply", payload, what)) onClose();
  }

  return (
    <Modal
      size="lg"
      title={title}
      onClose={onClose}
      onSubmit={() => run("apply", apply)}
      footer={
        <Button type="submit" size="lg" disabled={value <= 0 || !!problem} busy={running !== undefined}>
          {t("discount_apply")}
        </Button>
      }
    >
      <div className="grid gap-5 sm:grid-cols-2">
        <div className="flex flex-col gap-2">
          <Segmented<DiscountKind>
            aria-label={t("discount")}
            options={[
              { value: "percent", label: t("discount_kind_percent") },
              { value: "amount", label: t("discount_kind_amount") },
            ]}
            value={kind}
            onChange={(chosen) => {
              setKind(chosen);
              setTyped("");
            }}
          />
          <NumpadDisplay
            value={typed}
            unit={percent ? "%" : undefined}
            mark={percent ? undefined : entry.mark}
            invalid={!!problem}
          />
          {problemText && (
            <p role="alert" className="text-end font-semibold text-caption text-status-danger-fg">
              {problemText}
            </p>
          )}
          <Numpad
            size="compact"
            hideActions
            value={typed}
            onChange={setTyped}
            {...entry.keys}
            {...(percent && { presets: PERCENT_PRESETS, allowDecimal: true, maxDecimals: PERCENT_DECIMALS })}
          />
        </div>
        <div className="flex flex-col justify-between gap-4">
          <ReasonField act="discount" value={reason} onChange={setReason} />
          <Details>
            <Detail label={t("discount_before")}>{money(baseMinor, order)}</Detail>
            <Detail label={t("discount")} tone={problem ? "danger" : undefined}>
              {problem ? "—" : money(-figures.offMinor, order)}
            </Detail>
            <Detail label={t("discount_after")} total>
              {problem ? "—" : money(figures.afterMinor, order)}
            </Detail>
          </Details>
        </div>
      </div>
    </Modal>
  );
}
