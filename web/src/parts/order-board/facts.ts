// The payment and the review of a platform order, as the details say them.

import type { BoardOrder } from "@/domain/external-order/board-order";
import { t } from "@/i18n";

/** "✓ Card (online) · Stripe", "↩ refunded — …", "💵 Pay at counter"; without details, by the payment type. */
export function paymentText(order: Pick<BoardOrder, "payment" | "paymentType">): string {
  const { payment } = order;
  if (!payment)
    return t(
      order.paymentType === "cash_on_delivery"
        ? "tessaron.order_board.cash_on_delivery"
        : "tessaron.order_board.paid_online",
    );
  const mark =
    payment.state === "paid" ? "✓" : payment.state === "refunded" ? t("tessaron.order_board.refunded") : "💵";
  const provider = payment.provider?.trim();
  const method = t(`tessaron.order_board.method_${payment.method}`);
  return `${mark} ${method}${provider ? ` · ${provider}` : ""}`;
}

/** Five stars, as many filled as the rating is of its maximum (5 when none is given); none without a rating. */
export function starsOf(review: BoardOrder["review"]): { filled: number; max: number } | undefined {
  if (review?.rating === undefined) return undefined;
  const max = review.maxRating && review.maxRating > 0 ? review.maxRating : 5;
  return { filled: Math.max(0, Math.min(5, Math.round((review.rating / max) * 5))), max };
}
