// Everything that is known of a platform order, as the platform sent it and as it went since.

import type { ComponentType, ReactNode } from "react";
import { useDates, useNow } from "@/domain/dates";
import type { BoardOrder, BoardOrderItem } from "@/domain/external-order/board-order";
import { useMoney } from "@/domain/money";
import { useT } from "@/i18n";
import { Button, Detail, Details, Modal, typed } from "@/ui";
import { paymentText, starsOf } from "./facts";
import { latinName } from "./latin-name";
import { MessengerLinks, PhoneCountry } from "./messenger-links";
import { isDialable } from "./order-card";
import { lineTotal } from "./packing";
import { PlatformBadge } from "./platform-badge";
import { Timeline } from "./timeline";
import { ago, measureLabel } from "./times";

export function OrderDetailsDialog({
  order,
  venueName,
  store = false,
  localReference,
  feesMinor,
  children,
  ItemImage,
  onClose,
}: {
  order: BoardOrder;
  venueName?: string;
  store?: boolean;
  localReference?: string;
  feesMinor?: number | null;
  /** The host's own content, under the header. */
  children?: ReactNode;
  /** The host's picture of a line; its first letter otherwise. */
  ItemImage?: ComponentType<{ item: BoardOrderItem }>;
  onClose(): void;
}) {
  const t = useT("tessaron.order_board");
  const money = useMoney();
  const dates = useDates();
  const nowMs = useNow(60_000);
  const code = order.displayCode ? `#${order.displayCode}` : `#${order.id}`;
  const ended = order.state === "rejected" || order.state === "cancelled";
  const phone = order.customer.phone;
  const cash = order.paymentType === "cash_on_delivery";
  return (
    <Modal
      size="lg"
      title={
        <span className="flex flex-wrap items-center gap-2">
          <PlatformBadge order={order} store={store} />
          {venueName && <span className="text-fg-muted">{venueName}</span>}
          <span className="tabular-nums">{code}</span>
        </span>
      }
      onClose={onClose}
      footer={
        <Button variant="outline" onClick={onClose}>
          {t("close")}
        </Button>
      }
    >
      {children}
      {ended && order.stateReason && (
        <p className="rounded-lg bg-status-danger-surface px-3 py-2 text-status-danger-fg">
          {order.state === "rejected" ? t("rejected_because") : t("reason")}
          {order.stateReason}
        </p>
      )}
      <Timeline order={order} />
      <section className="flex flex-col gap-1">
        <h3 className="font-bold">
          {order.customer.name ? typed(order.customer.name) : t("name_withheld")}
          {order.customer.name && latinName(order.customer.name) && (
            <span className="font-normal text-fg-muted"> ({latinName(order.customer.name)})</span>
          )}
        </h3>
        {phone &&
          (isDialable(phone) ? (
            <>
              <p className="flex flex-wrap gap-2">
                <a dir="ltr" className="underline" href={`tel:${phone.replace(/[^\d+]/g, "")}`}>
                  {phone}
                </a>
                <PhoneCountry phone={phone} />
              </p>
              <MessengerLinks phone={phone} />
            </>
          ) : (
            <span className="text-fg-muted">
              {typed(phone)} {t("phone_hidden")}
            </span>
          ))}
        {order.customer.note && <p>📝 {typed(order.customer.note)}</p>}
      </section>
      <Review review={order.review} />
      <p className="flex flex-wrap gap-x-3 gap-y-1 text-caption">
        <span>
          {
            {
              customer_pickup: t("fulfilment_pickup"),
              merchant_delivery: t("fulfilment_ours"),
              platform_delivery: t("fulfilment_courier"),
            }[order.fulfillment]
          }
        </span>
        {cash && (
          <span className="font-bold text-status-warn-fg">
            {order.fulfillment === "platform_delivery"
              ? t("cash_courier")
              : t("cash_collect", { total: money(order.totals.grandTotal) })}
          </span>
        )}
        {order.isPreOrder && order.scheduledFor && (
          <span className="font-bold text-status-info-fg">
            {t("scheduled_wanted", { time: dates.dateTime(order.scheduledFor) })}
          </span>
        )}
      </p>
      <ul className="flex flex-col divide-y divide-border">
        {order.items.map((item) => (
          <li key={item.externalId} className="flex gap-3 py-2">
            {ItemImage ? (
              <ItemImage item={item} />
            ) : (
              <span
                aria-hidden
                className="grid size-10 shrink-0 place-items-center rounded-md bg-fg/7 font-bold"
              >
                {item.name.charAt(0).toUpperCase()}
              </span>
            )}
            <div className="min-w-0 flex-1">
              <p className="font-semibold">
                {item.quantity}× {item.name}
              </p>
              {item.measure && (
                <p className="text-caption tabular-nums">
                  {measureLabel(item.measure.quantityMilli, item.measure.unit)}
                </p>
              )}
              {item.gtin && <p className="text-caption text-fg-muted">EAN {item.gtin}</p>}
              {item.modifiers.map((modifier) => (
                <p key={modifier.externalId} className="text-caption">
                  + {modifier.name}
                  {modifier.price !== 0 && ` ${money(modifier.price)}`}
                  {modifier.priceOriginal > modifier.price && (
                    <span className="ms-1 text-fg-muted line-through">{money(modifier.priceOriginal)}</span>
                  )}
                </p>
              ))}
              {item.unitPriceExpected !== undefined && (
                <p className="text-caption text-status-warn-fg">
                  {t("catalogue_says", { price: money(item.unitPriceExpected) })}
                </p>
              )}
              {item.notes && <p className="text-caption italic">{item.notes}</p>}
            </div>
            <span className="text-end tabular-nums">
              {money(lineTotal(item))}
              {item.unitPriceOriginal !== undefined && item.unitPriceOriginal !== item.unitPrice && (
                <span className="block text-caption text-fg-muted line-through">
                  {money(item.unitPriceOriginal * item.quantity)}
                </span>
              )}
            </span>
          </li>
        ))}
      </ul>
      <Details>
        <Detail label={t("fact_fulfilment")}>
          {
            {
              platform_delivery: t("fulfilment_courier_long"),
              customer_pickup: t("fulfilment_pickup_long"),
              merchant_delivery: t("fulfilment_ours_long"),
            }[order.fulfillment]
          }
        </Detail>
        <Detail label={t("fact_payment")}>{paymentText(order)}</Detail>
        {order.payment?.reference && <Detail label={t("fact_payment_ref")}>{order.payment.reference}</Detail>}
        {order.courier && (
          <Detail label={t("fact_courier")}>
            {order.courier.name ? typed(order.courier.name) : t("assigned")}
            {order.courier.phone && ` · ${typed(order.courier.phone)}`}
            {order.courier.etaAt && ` · ${t("eta", { time: dates.time(order.courier.etaAt) })}`}
          </Detail>
        )}
        <Detail label={t("fact_placed")}>
          {dates.dateTime(order.placedAt)} · {ago(Date.parse(order.placedAt), nowMs)}
        </Detail>
        {order.scheduledFor && (
          <Detail label={t("fact_scheduled")}>{dates.dateTime(order.scheduledFor)}</Detail>
        )}
        {localReference && <Detail label={t("fact_order")}>{localReference}</Detail>}
        <Detail label={t("fact_ref")}>{order.displayCode ?? order.id}</Detail>
        <Detail label={t("fact_items")}>{money(order.totals.itemsTotal)}</Detail>
        {feesMinor != null && feesMinor !== 0 && <Detail label={t("fact_fees")}>{money(feesMinor)}</Detail>}
        <Detail label={t("fact_total")}>
          <span className="font-bold">{money(order.totals.grandTotal)}</span>
        </Detail>
      </Details>
    </Modal>
  );
}

function Review({ review }: { review: BoardOrder["review"] }) {
  const t = useT("tessaron.order_board");
  const dates = useDates();
  const stars = starsOf(review);
  const comment = review?.comment?.trim();
  if (!stars && !comment) return null;
  return (
    <section className="flex flex-col gap-1">
      <h3 className="font-bold">{t("customer_review")}</h3>
      <p className="flex flex-wrap items-baseline gap-x-3">
        {stars && review?.rating !== undefined && (
          <span
            role="img"
            aria-label={t("stars", { rating: review.rating, max: stars.max })}
            className="text-status-warn-fg tracking-widest"
          >
            {"★".repeat(stars.filled)}
            <span className="text-fg-muted">{"☆".repeat(5 - stars.filled)}</span>
          </span>
        )}
        {review?.reviewedAt && (
          <span className="text-caption text-fg-muted">{dates.date(review.reviewedAt)}</span>
        )}
      </p>
      {comment && <p className="italic">“{comment}”</p>}
    </section>
  );
}
