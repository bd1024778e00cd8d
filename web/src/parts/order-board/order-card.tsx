// A platform order on the board: who it is for, how long is left to answer or to cook, what is in it, and the
// next thing to do with it. The host gives the actions and any panels of its own.

import { ChevronDown, ChevronUp } from "lucide-react";
import { type ReactNode, useState } from "react";
import { useDates, useNow } from "@/domain/dates";
import type { BoardOrder } from "@/domain/external-order/board-order";
import { useMoney } from "@/domain/money";
import { useT } from "@/i18n";
import { Badge, Button, cn, typed } from "@/ui";
import { ItemExtras } from "./item-extras";
import { latinName } from "./latin-name";
import { type PackingState, packedCount } from "./packing";
import { PackingList } from "./packing-list";
import { PlatformBadge } from "./platform-badge";
import { StrikeList } from "./strike-list";
import { ago, countdownText } from "./times";
import { useCountdown } from "./use-countdown";

export interface CardCapabilities {
  canReject?: boolean;
  hasAcceptTimeout?: boolean;
  prepTimeOnAccept?: { maxMinutes: number | null };
  pickupHandoverIsOurs?: boolean;
}

export type ListingKind = "store" | "restaurant";
export type CardAction = "accept" | "reject" | "status";
export type NextState = "in_preparation" | "ready" | "picked_up" | "completed";

export interface OrderCardProps {
  order: BoardOrder;
  capabilities?: CardCapabilities;
  presentation?: "default" | "board";
  /** Drawn short until it is opened. */
  condensed?: boolean;
  venueName?: string;
  kind?: ListingKind;
  /** The local order's number, as "#12". */
  localReference?: string;
  packing?: PackingState;
  /** In place of "Customer collected". */
  collectedLabel?: string;
  /** Said of the other device when it packs the order. */
  packedElsewhere?: string;
  /** Whether this device may mark the venue's own delivery delivered; it may unless told otherwise. */
  canMarkDelivered?: boolean;
  onAccept(id: string, prepMinutes?: number): void;
  onReject(id: string): void;
  onSetStatus(id: string, state: NextState): void;
  onOpenDetails?(): void;
  onOpenPacking?(): void;
  onTakeOverPicking?(): void;
  busyAction?: CardAction;
  actionError?: string;
  /** Beside the head: the host's own buttons. */
  headerActions?: ReactNode;
  /** Above the body: notices of the host's. */
  notices?: ReactNode;
  /** Below the actions: panels of the host's. */
  children?: ReactNode;
}

const yes = (value: boolean | undefined) => value !== false;

/** The next state of an accepted order, and its button's text. */
function nextStep(
  order: BoardOrder,
  capabilities: CardCapabilities,
  t: ReturnType<typeof useT>,
  collectedLabel: string | undefined,
  canMarkDelivered: boolean,
): { state: NextState; label: string } | undefined {
  const pickup = order.fulfillment === "customer_pickup";
  const ours = order.fulfillment === "merchant_delivery";
  switch (order.state) {
    case "in_preparation":
      return { state: "ready", label: t("mark_ready") };
    case "ready":
      if (pickup && capabilities.pickupHandoverIsOurs)
        return { state: "picked_up", label: collectedLabel ?? t("customer_collected") };
      if (ours) return { state: "picked_up", label: t("out_for_delivery") };
      return undefined;
    case "picked_up":
      return ours && canMarkDelivered ? { state: "completed", label: t("delivered") } : undefined;
    default:
      return undefined;
  }
}

/** What the card says while it waits for someone else to take the order. */
function waitingText(order: BoardOrder, t: ReturnType<typeof useT>, time: (at: string) => string) {
  if (order.fulfillment === "platform_delivery") {
    if (!order.courier) return t("waiting_courier");
    const who = order.courier.name || t("courier");
    return order.courier.etaAt
      ? t("courier_arriving", { who, time: time(order.courier.etaAt) })
      : t("courier_on_way", { who });
  }
  if (order.fulfillment === "customer_pickup") return t("waiting_pickup");
  if (order.fulfillment === "merchant_delivery") return t("ready_for_driver");
  return t("waiting_handover");
}

export function OrderCard(props: OrderCardProps) {
  const { order, capabilities = {}, presentation = "default", condensed = false } = props;
  const t = useT("tessaron.order_board");
  const money = useMoney();
  const dates = useDates();
  const nowMs = useNow(60_000);
  const [open, setOpen] = useState(!condensed);
  const pending = order.state === "pending";
  const ended = order.state === "rejected" || order.state === "cancelled";
  const code = order.displayCode ? `#${order.displayCode}` : `#${order.id}`;
  const venue = [props.kind === "restaurant" ? "🍽️" : props.kind === "store" ? "🏬" : "", props.venueName]
    .filter(Boolean)
    .join(" · ");
  const totalText = money(order.totals.grandTotal);

  return (
    <article
      aria-label={t("card_label", { order: code })}
      className={cn(
        "flex flex-col gap-2 rounded-xl border bg-surface p-3 shadow-card",
        pending && "border-status-danger-border ring-2 ring-status-danger-border",
        ended && "opacity-75",
      )}
    >
      <header className="flex flex-wrap items-center gap-x-2 gap-y-1">
        {pending && (
          <span aria-hidden className="size-2.5 rounded-full bg-status-danger motion-safe:animate-pulse" />
        )}
        <PlatformBadge order={order} store={props.kind === "store"} />
        {order.isTest && <Badge tone="danger">{t("test_order")}</Badge>}
        {order.state === "rejected" && <Badge tone="danger">{t("final_rejected")}</Badge>}
        {order.state === "cancelled" && <Badge tone="danger">{t("final_cancelled")}</Badge>}
        {/* A platform's code reads as its app shows it, "#W1029", in a right-to-left line too. */}
        <span dir="ltr" className="font-extrabold text-title tabular-nums">
          {code}
        </span>
        {props.localReference && <span className="text-fg-muted tabular-nums">{props.localReference}</span>}
        {venue && <span className="min-w-0 truncate text-caption text-fg-muted">{venue}</span>}
        <span className="text-caption text-fg-muted">{ago(Date.parse(order.placedAt), nowMs)}</span>
        <span className="ms-auto font-bold tabular-nums">{totalText}</span>
        {presentation === "board" && condensed && (
          <Button
            size="icon"
            variant="ghost"
            icon={open ? ChevronUp : ChevronDown}
            aria-label={open ? t("collapse") : t("expand")}
            aria-expanded={open}
            onClick={() => setOpen(!open)}
          />
        )}
      </header>
      {(props.headerActions || (presentation === "board" && props.onOpenDetails)) && (
        <div className="-my-1 -ms-3 flex flex-wrap gap-1">
          {presentation === "board" && props.onOpenDetails && (
            <Button size="sm" variant="ghost" onClick={props.onOpenDetails}>
              {t("details")}
            </Button>
          )}
          {props.headerActions}
        </div>
      )}

      <CustomerLine order={order} total={totalText} time={dates.time} dateTime={dates.dateTime} />
      <Deadlines order={order} capabilities={capabilities} time={dates.time} />
      {props.notices}

      {open && (
        <div className="flex flex-col gap-2">
          {props.kind === "store" ? (
            <PackingList
              order={order}
              packing={props.packing}
              packedElsewhere={props.packedElsewhere}
              onOpen={props.onOpenPacking}
              onTakeOver={props.onTakeOverPicking}
            />
          ) : props.kind === "restaurant" ? (
            <StrikeList order={order} />
          ) : (
            <PlainItems order={order} />
          )}
          {order.customer.note && <p className="rounded-lg bg-fg/5 px-2 py-1">📝 {order.customer.note}</p>}
        </div>
      )}

      <Actions {...props} capabilities={capabilities} />
      {props.actionError && (
        <p role="alert" className="text-caption text-status-danger-fg">
          {t("action_error", { error: props.actionError })}
        </p>
      )}
      {props.children}
    </article>
  );
}

function CustomerLine({
  order,
  total,
  time,
  dateTime,
}: {
  order: BoardOrder;
  total: string;
  time: (at: string) => string;
  dateTime: (at: string) => string;
}) {
  const t = useT("tessaron.order_board");
  const name = order.customer.name;
  const fulfilment = {
    customer_pickup: t("fulfilment_pickup"),
    merchant_delivery: t("fulfilment_ours"),
    platform_delivery: t("fulfilment_courier"),
  }[order.fulfillment];
  const cash = order.paymentType === "cash_on_delivery";
  const differs = order.items.some((item) => item.unitPriceExpected !== undefined);
  return (
    <div className="flex flex-wrap items-center gap-x-3 gap-y-1 text-caption">
      <span className="font-semibold text-body">
        {name ? typed(name) : t("name_withheld")}
        {name && latinName(name) && <span className="font-normal text-fg-muted"> ({latinName(name)})</span>}
      </span>
      <span>{fulfilment}</span>
      {order.courier && (
        <span>
          🛵 {order.courier.name ? typed(order.courier.name) : t("courier_assigned")}
          {order.courier.phone && isDialable(order.courier.phone) && (
            <>
              {" "}
              <a dir="ltr" className="underline" href={`tel:${order.courier.phone.replace(/[^\d+]/g, "")}`}>
                {order.courier.phone}
              </a>
            </>
          )}
          {order.courier.etaAt && ` · ${t("arrives", { time: time(order.courier.etaAt) })}`}
        </span>
      )}
      {cash && (
        <span className="font-bold text-status-warn-fg">
          {order.fulfillment === "platform_delivery" ? t("cash_courier") : t("cash_collect", { total })}
        </span>
      )}
      {order.isPreOrder && order.scheduledFor && (
        <span className="font-bold text-status-info-fg">
          {t("scheduled_wanted", { time: dateTime(order.scheduledFor) })}
        </span>
      )}
      {differs && <span className="text-status-warn-fg">{t("prices_differ")}</span>}
    </div>
  );
}

/** Only digits, blanks, plus signs, brackets, dashes and dots, with five digits at least. */
export function isDialable(phone: string): boolean {
  return /^[\d\s+().-]+$/.test(phone) && (phone.match(/\d/g)?.length ?? 0) >= 5;
}

function Deadlines({
  order,
  capabilities,
  time,
}: {
  order: BoardOrder;
  capabilities: CardCapabilities;
  time: (at: string) => string;
}) {
  const t = useT("tessaron.order_board");
  const answerBy =
    order.state === "pending" && yes(capabilities.hasAcceptTimeout) ? order.acceptDeadline : undefined;
  const readyAt = order.scheduledFor ?? order.readyBy;
  const cooking = order.state === "in_preparation";
  const answerLeft = useCountdown(answerBy);
  const readyLeft = useCountdown(cooking ? readyAt : undefined);
  if (answerLeft !== undefined) {
    const late = answerLeft < 0;
    return (
      <p className={cn("font-bold tabular-nums", late ? "text-status-danger-fg" : "text-status-warn-fg")}>
        {late
          ? t("answer_late", { time: countdownText(answerLeft) })
          : t("answer_within", { time: countdownText(answerLeft) })}
      </p>
    );
  }
  if (readyLeft === undefined || !readyAt) return null;
  const scheduled = order.scheduledFor !== undefined;
  if (readyLeft < 0)
    return (
      <p className="font-bold text-status-danger-fg tabular-nums">
        {t(scheduled ? "late_scheduled" : "late_ready_by", { time: countdownText(readyLeft) })}
      </p>
    );
  if (readyLeft > 3600) return null;
  return (
    <p className="font-semibold tabular-nums">
      {scheduled
        ? t("due_in", { time: countdownText(readyLeft) })
        : t("ready_by_due_in", { at: time(readyAt), time: countdownText(readyLeft) })}
    </p>
  );
}

function PlainItems({ order }: { order: BoardOrder }) {
  return (
    <ul className="flex flex-col gap-0.5">
      {order.items.map((item) => (
        <li key={item.externalId}>
          <span className="font-semibold">
            {item.quantity}× {item.name}
          </span>
          <ItemExtras item={item} className="ps-4" />
        </li>
      ))}
    </ul>
  );
}

function Actions(props: OrderCardProps & { capabilities: CardCapabilities }) {
  const { order, capabilities, busyAction } = props;
  const t = useT("tessaron.order_board");
  const dates = useDates();
  const busy = busyAction !== undefined;
  if (busy)
    return (
      <p className="font-semibold text-fg-muted">
        {busyAction === "accept" ? t("accepting") : busyAction === "reject" ? t("rejecting") : t("updating")}
      </p>
    );
  if (order.state === "pending") {
    const asksPrep = capabilities.prepTimeOnAccept !== undefined && !order.isPreOrder;
    const label =
      order.isPreOrder && order.scheduledFor
        ? t("accept_for", { time: dates.time(order.scheduledFor) })
        : asksPrep
          ? t("accept_ask")
          : t("accept");
    return (
      <div className="flex flex-wrap gap-2">
        <Button size="lg" className="flex-1" onClick={() => props.onAccept(order.id)}>
          {label}
        </Button>
        {yes(capabilities.canReject) && (
          <Button size="lg" className="px-4" variant="destructive" onClick={() => props.onReject(order.id)}>
            {t("reject_ask")}
          </Button>
        )}
      </div>
    );
  }
  const step = nextStep(order, capabilities, t, props.collectedLabel, props.canMarkDelivered !== false);
  const waiting = order.state === "ready" && !step ? waitingText(order, t, dates.time) : undefined;
  const { packed, total } = packedCount(order, props.packing);
  const unpacked = props.kind === "store" && step?.state === "ready" && packed < total;
  return (
    <div className="flex flex-wrap items-center gap-2">
      {step && (
        <Button
          size="lg"
          className="flex-1"
          variant={step.state === "ready" ? "default" : "outline"}
          disabled={unpacked}
          onClick={() => props.onSetStatus(order.id, step.state)}
        >
          {unpacked ? t("mark_ready_packed", { packed, total }) : step.label}
        </Button>
      )}
      {waiting && <p className="font-semibold text-fg-muted">{waiting}</p>}
    </div>
  );
}
