// How a receipt number is written, on the guest's paper and on every screen alike.

/** The series and the number straight after it, "A12"; nothing before the order has a number. */
export function receiptNumberText(order: {
  receiptNumber: number | null;
  receiptSeries: string | null;
}): string | undefined {
  return order.receiptNumber === null ? undefined : `${order.receiptSeries ?? ""}${order.receiptNumber}`;
}
