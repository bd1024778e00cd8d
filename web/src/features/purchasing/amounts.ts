// The sums of purchasing, in exact integers: what a line and an order come to, and what is still awaited.

import { unitShareOfPack } from "@/domain/stock";
import type { PurchaseLine, PurchaseOrder, PurchasingView } from "@/native/bindings.gen";

/** A product or sum beyond this cannot be written exactly, here or in the engine. */
class PurchasingRangeError extends RangeError {
  constructor() {
    super("Purchasing amount exceeds the safe integer range");
  }
}

const LIMIT = BigInt(Number.MAX_SAFE_INTEGER);

function safe(value: bigint): number {
  if (value < 0n || value > LIMIT) throw new PurchasingRangeError();
  return Number(value);
}

/** Whole packs at the pack's price, else the unit price rounded half up; nothing when it is not quoted. */
export function lineAmount({
  qtyMilli,
  packMilli,
  unitCostMinor,
  packCostMinor,
}: PurchaseLine): number | undefined {
  if (packCostMinor !== null && packMilli !== null) {
    if (packMilli <= 0 || qtyMilli % packMilli !== 0) throw new RangeError("Order whole packs");
    return safe(BigInt(qtyMilli / packMilli) * BigInt(packCostMinor));
  }
  if (unitCostMinor === null) return undefined;
  return safe((BigInt(qtyMilli) * BigInt(unitCostMinor) * 2n + 1000n) / 2000n);
}

/** Nothing as soon as one line is not quoted. */
export function quotedTotal(lines: PurchaseLine[]): number | undefined {
  let total = 0n;
  for (const line of lines) {
    const amount = lineAmount(line);
    if (amount === undefined) return undefined;
    total += BigInt(amount);
  }
  return safe(total);
}

/** What a pack's price makes one unit cost, as the engine checks it. */
export function unitPriceOfPack(packCostMinor: number, packMilli: number): number {
  return unitShareOfPack(packCostMinor, packMilli);
}

/** What has arrived of a line, over the receipts of its order that were not taken back. */
function deliveredMilli(book: PurchasingView, order: PurchaseOrder, line: PurchaseLine): number {
  let delivered = 0n;
  for (const { receipt, reversed } of book.receipts) {
    if (reversed || receipt.purchaseOrderId !== order.id) continue;
    for (const { purchaseLineId, delivery } of receipt.lines)
      if (purchaseLineId === line.id) delivered += BigInt(delivery.qtyMilli);
  }
  return safe(delivered);
}

export function outstandingOf(book: PurchasingView, order: PurchaseOrder, line: PurchaseLine): number {
  return line.qtyMilli - deliveredMilli(book, order, line);
}

const ADDRESS_FIELDS = ["line1", "line2", "city", "postcode", "region", "instructions", "phone"] as const;

/** The "Deliver to" lines from the venue's addresses frozen on the order: its deliveries', else its trading one. */
export function deliverToLines(deliveryAddresses: string | null): string[] {
  let parsed: unknown;
  try {
    parsed = JSON.parse(deliveryAddresses ?? "");
  } catch {
    return [];
  }
  if (typeof parsed !== "object" || parsed === null) return [];
  const { deliveries, trading } = parsed as Record<string, unknown>;
  const address = [deliveries, trading].find((each) => typeof each === "object" && each !== null) as
    | Record<string, unknown>
    | undefined;
  if (!address) return [];
  return ADDRESS_FIELDS.map((field) => address[field])
    .filter((value): value is string => typeof value === "string" && value.trim() !== "")
    .map((value) => value.trim());
}
