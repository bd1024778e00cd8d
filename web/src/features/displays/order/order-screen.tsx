import { Check } from "lucide-react";
import type { Ref } from "react";
import { quantityText } from "@/domain/measures";
import { useMoney } from "@/domain/money";
import { orderNumberText, useLineName } from "@/domain/orders/describe";
import { usePicture } from "@/domain/pictures";
import { useSetting } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";
import { useT } from "@/i18n";
import type { OrderChargeView, OrderItemView, OrderView } from "@/native/bindings.gen";
import { IdleLayout } from "@/parts/idle-layout";
import { cn } from "@/ui";
import type { OrderDisplaySettings } from "../settings";
import { changeOf, liveLines, phaseOf } from "./shown";

/** Guest screens are read from a step or two away: their type grows with the screen. */
const GUEST_TYPE = "text-[length:clamp(1.05rem,1.9cqw,2.6rem)]";

interface OrderScreenProps {
  order: OrderView | undefined;
  settings: OrderDisplaySettings;
  /** The scrolling list of lines, which the terminal may steer. */
  listRef?: Ref<HTMLOListElement>;
  onListScroll?(list: HTMLOListElement): void;
}

/** What a guest sees of an order: nothing yet, the order as it is rung up, or the thank-you. */
export function OrderScreen(props: OrderScreenProps) {
  // Measured by the screen, not the window, so that the cashier's mirror is drawn as the guest sees it.
  return (
    <div className="min-h-0 flex-1 [container-type:size]">
      <Phase {...props} />
    </div>
  );
}

function Phase({ order, settings, listRef, onListScroll }: OrderScreenProps) {
  const phase = phaseOf(order);
  if (!order || phase === "idle") return <IdleScreen settings={settings} />;
  if (phase === "thanks") return <ThanksScreen order={order} settings={settings} />;
  return (
    <div
      className={cn(
        "grid h-full min-h-0 grid-cols-[minmax(0,1fr)_minmax(16rem,36%)] @max-[44rem]:grid-cols-1 @max-[44rem]:grid-rows-[minmax(0,1fr)_auto]",
        GUEST_TYPE,
      )}
    >
      <ol
        ref={listRef}
        aria-label={orderNumberText(order)}
        className="min-h-0 overflow-y-auto px-[4%] py-[3cqh]"
        onScroll={onListScroll && ((event) => onListScroll(event.currentTarget))}
      >
        {liveLines(order).map((line) => (
          <GuestLine key={line.id} line={line} order={order} showModifiers={settings.showModifiers} />
        ))}
      </ol>
      <Summary order={order} />
    </div>
  );
}

function GuestLine({
  line,
  order,
  showModifiers,
}: {
  line: OrderItemView;
  order: OrderView;
  showModifiers: boolean;
}) {
  const t = useT("tessaron.order");
  const money = useMoney();
  const name = useLineName()(line);
  const count = line.measure ? quantityText(line.qtyMilli, line.measure) : `${line.qty}\u00a0×`;
  return (
    <li className="flex items-baseline gap-[0.8em] border-b py-[0.7em] last:border-b-0">
      <span className="min-w-[2.6em] shrink-0 font-semibold text-fg-muted tabular-nums">{count}</span>
      <span className="min-w-0 flex-1">
        <span className="block font-semibold wrap-anywhere">{name}</span>
        {showModifiers && line.modifiers.length > 0 && (
          <span className="mt-[0.2em] flex flex-col text-[0.72em] text-fg-muted">
            {line.modifiers.map((modifier) => (
              <span key={modifier.id}>
                {modifier.kind === "remove" ? (
                  <>
                    <span className="font-bold text-status-danger-fg">{t("no_prefix")}</span>
                    {`\u00a0${modifier.name}`}
                  </>
                ) : (
                  `+ ${modifier.name}`
                )}
              </span>
            ))}
          </span>
        )}
      </span>
      {/* A line given away is not paid for: its price stays in view, struck out. */}
      <span
        className={cn(
          "shrink-0 font-semibold tabular-nums",
          line.status === "comped" && "text-fg-muted line-through",
        )}
      >
        {money(line.lineTotalMinor, order)}
      </span>
    </li>
  );
}

function useChargeDetail(order: OrderView) {
  const t = useT("tessaron.order");
  const money = useMoney();
  return ({ basis, percentBp, unitAmountMinor }: OrderChargeView) => {
    if (basis === "percent" && percentBp !== null)
      return t("charge_percent_detail", { rate: percentBp / 100 });
    if (basis === "fixed_per_guest" && unitAmountMinor !== null)
      return `${money(unitAmountMinor, order)} × ${t("guests_n", { count: Math.max(1, order.guestCount ?? 1) })}`;
    if (basis === "fixed_per_order") return t("charge_per_order_detail");
    return undefined;
  };
}

function Summary({ order }: { order: OrderView }) {
  const t = useT("tessaron.display");
  const kindName = useT("tessaron.order_type");
  const venueName = useSetting(venue.name);
  const money = useMoney();
  const detailOf = useChargeDetail(order);
  const dueMinor = order.totalMinor - order.paidMinor;
  const charges = order.charges.filter((charge) => !charge.removed);
  return (
    <section
      aria-label={t("total")}
      className="flex min-h-0 flex-col justify-end gap-[0.5em] border-s bg-surface px-[7%] py-[4cqh] @max-[44rem]:border-s-0 @max-[44rem]:border-t"
    >
      <header className="mb-auto flex flex-col gap-[0.2em] pb-[1em] @max-[44rem]:hidden">
        <span className="text-[0.75em] text-fg-muted">{venueName}</span>
        <span className="font-bold text-[1.3em]">
          <span className="text-primary-fg">{orderNumberText(order)}</span> {kindName(order.orderType)}
        </span>
      </header>
      {order.discounts.map((discount) => (
        <SummaryRow
          key={discount.id}
          label={`− ${discount.reason}`}
          amount={`−${money(discount.amountMinor, order)}`}
        />
      ))}
      {charges.map((charge) => {
        const discount = charge.kind === "discount";
        const detail = detailOf(charge);
        const amount = money(Math.abs(charge.amountMinor), order);
        return (
          <SummaryRow
            key={charge.chargeId}
            label={`${discount ? "− " : ""}${charge.label}${detail ? ` · ${detail}` : ""}`}
            amount={discount ? `−${amount}` : amount}
          />
        );
      })}
      <div className="mt-[0.4em] flex items-baseline justify-between gap-4 border-t pt-[0.6em]">
        <span className="font-semibold">{t("total")}</span>
        <span
          role="status"
          aria-label={t("total")}
          className="font-bold text-[2.2em] leading-none tabular-nums"
        >
          {money(order.totalMinor, order)}
        </span>
      </div>
      {order.paidMinor > 0 && <SummaryRow label={t("paid")} amount={money(order.paidMinor, order)} />}
      {order.paidMinor > 0 && dueMinor > 0 && (
        <div className="flex items-baseline justify-between gap-4 rounded-xl bg-primary-soft px-[0.6em] py-[0.4em] text-primary-fg">
          <span className="font-semibold">{t("due")}</span>
          <span className="font-bold text-[1.5em] tabular-nums">{money(dueMinor, order)}</span>
        </div>
      )}
    </section>
  );
}

function SummaryRow({ label, amount }: { label: string; amount: string }) {
  return (
    <div className="flex items-baseline justify-between gap-4 text-[0.8em] text-fg-muted">
      <span className="min-w-0 wrap-anywhere">{label}</span>
      <span className="shrink-0 tabular-nums">{amount}</span>
    </div>
  );
}

function ThanksScreen({ order, settings }: { order: OrderView; settings: OrderDisplaySettings }) {
  const t = useT("tessaron.display");
  const money = useMoney();
  const changeMinor = changeOf(order);
  return (
    <div
      className={cn(
        "flex h-full flex-col items-center justify-center gap-[3cqh] p-8 text-center",
        GUEST_TYPE,
      )}
    >
      <span className="grid size-[3.4em] place-items-center rounded-full bg-status-ok-surface text-status-ok-fg">
        <Check className="size-[1.8em]" strokeWidth={2.5} />
      </span>
      <p className="text-balance font-bold text-[2.4em] leading-tight">
        {settings.thanksText ?? t("thanks")}
      </p>
      <p className="text-fg-muted tabular-nums">
        {t("total")} {money(order.totalMinor, order)}
      </p>
      {changeMinor > 0 && (
        <p className="rounded-xl bg-primary-soft px-[1em] py-[0.5em] font-bold text-[1.4em] text-primary-fg tabular-nums">
          {t("change")} {money(changeMinor, order)}
        </p>
      )}
    </div>
  );
}

/** While no order is rung up: the venue's logo or name, its line, and whose system it is. */
function IdleScreen({ settings }: { settings: OrderDisplaySettings }) {
  const name = useSetting(venue.name);
  const logo = usePicture(settings.showLogo ? settings.logoUrl : undefined, "full");
  return <IdleLayout line={settings.idleText ?? name} markUrl={logo} className={GUEST_TYPE} />;
}
