// The payment and the review of a platform order, as the details say them.

import type { BoardOrder } from "@/domain/external-order/board-order";

type Text = (key: string) => string;

/** "✓ Card (online) · Stripe", "↩ refunded — …", "💵 Pay at counter"; without details, by the payment type. */
export function paymentText(order: Pick<BoardOrder, "payment" | "paymentType">, t: Text): string {
  const { payment } = order;
  if (!payment) return t(order.paymentType === "cash_on_delivery" ? "cash_on_delivery" : "paid_online");
  const mark = payment.state === "paid" ? "✓" : payment.state === "refunded" ? t("refunded") : "💵";
  const provider = payment.provider?.trim();
  return `${mark} ${t(`method_${payment.method}`)}${provider ? ` · ${provider}` : ""}`;
}

/** Five stars, as many filled as the rating is of its maximum (5 when none is given); none without a rating. */
export function starsOf(review: BoardOrder["review"]): { filled: number; max: number } | undefined {
  if (review?.rating === undefined) return undefined;
  const max = review.maxRating && review.maxRating > 0 ? review.maxRating : 5;
  return { filled: Math.max(0, Math.min(5, Math.round((review.rating / max) * 5))), max };
}
