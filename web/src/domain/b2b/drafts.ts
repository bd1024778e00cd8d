// The typed documents that a sheet freezes into the ledger, and the lines they are built of. Amounts are
// integer tetri, quantities integer thousandths.

export interface DraftLine {
  name: string;
  /** The catalog item code, or `charge:<kind>`. */
  code: string;
  unitId: number;
  /** Only for unit 99. */
  unitText?: string;
  quantityMilli: number;
  /** Tetri per whole unit. */
  unitPrice: number;
  amount: number;
  /** 0 standard, 1 zero-rated, 2 exempt. */
  vatType: 0 | 1 | 2;
}

interface DraftCommon {
  currency: "GEL";
  currencyDigits: 2;
  buyerTin?: string;
  buyerName?: string;
  startAddress?: string;
  endAddress?: string;
  lines: DraftLine[];
  grossTotal: number;
}

export interface InvoiceDraft extends DraftCommon {
  kind: "invoice";
  /** The order's business date, YYYY-MM-DD. */
  operationDate: string;
  transType: number;
  waybillNumber?: string;
  waybillDate?: string;
  /** The service's id of the invoice that a correction replaces. */
  prevDocumentRef?: string;
}

export interface WaybillDraft extends DraftCommon {
  kind: "waybill";
  waybillType: number;
  transId: number;
  driverTin?: string;
  driverName?: string;
  carNumber?: string;
  /** YYYY-MM-DD on the venue's own calendar. */
  beginDate: string;
}

export type DocumentDraft = InvoiceDraft | WaybillDraft;

/** A stored draft; none when it is not JSON or of no known kind. */
export function parseDraft(text: string): DocumentDraft | undefined {
  try {
    const value: unknown = JSON.parse(text);
    if (typeof value !== "object" || value === null) return undefined;
    const kind = (value as { kind?: unknown }).kind;
    return kind === "invoice" || kind === "waybill" ? (value as DocumentDraft) : undefined;
  } catch {
    return undefined;
  }
}

/** The text frozen into the ledger: keys without a value are left out. */
export function draftText(draft: DocumentDraft): string {
  return JSON.stringify(draft, (_key, value) => (value === undefined || value === null ? undefined : value));
}

const UNIT_IDS: Record<string, number> = { pc: 1, kg: 2, g: 3, l: 4, ml: 13, m: 8, cm: 7, pack: 14 };
const SERVICE_UNIT = 16;
const OTHER_UNIT = 99;

export function unitOf(measure: string | undefined): { unitId: number; unitText?: string } {
  if (!measure) return { unitId: 1 };
  const unitId = UNIT_IDS[measure];
  return unitId === undefined ? { unitId: OTHER_UNIT, unitText: measure } : { unitId };
}

export class TotalsMismatch extends Error {
  constructor(
    readonly lines: number,
    readonly total: number,
  ) {
    super(`the lines add up to ${lines} but the order says ${total}`);
  }
}

export interface DocumentOrderItem {
  id: string;
  name: string;
  code: string;
  measure?: string;
  qty: number;
  /** Minor units. */
  lineTotal: number;
  status: string;
  /** The item's own VAT rate, when it has one. */
  vatBp?: number | null;
}

export interface DocumentOrder {
  items: DocumentOrderItem[];
  discounts: { orderItemId?: string | null; amount: number }[];
  charges: { label: string; kind: string; amount: number; removed?: boolean }[];
  total: number;
  headlineVatBp: number;
  buyerExempt: boolean;
  currency?: string;
  currencyDigits?: number;
}

/** Half away from zero, as amounts are rounded on paper. */
const roundHalfUp = (value: number) => Math.sign(value) * Math.round(Math.abs(value));

/** The lines of a document raised from an order, its discounts spread over them to the tetri. */
export function buildDocumentLines(order: DocumentOrder): { lines: DraftLine[]; grossTotal: number } {
  const vatType = (rate: number | null | undefined): 0 | 1 | 2 =>
    order.buyerExempt ? 2 : (rate ?? order.headlineVatBp) === 0 ? 1 : 0;

  const kept = order.items
    .filter(({ status }) => status !== "voided" && status !== "comped")
    .map((item) => ({
      item,
      amount:
        item.lineTotal -
        order.discounts
          .filter(({ orderItemId }) => orderItemId === item.id)
          .reduce((sum, { amount }) => sum + amount, 0),
    }));
  const orderDiscount =
    order.discounts.filter(({ orderItemId }) => !orderItemId).reduce((sum, { amount }) => sum + amount, 0) +
    order.charges
      .filter(({ kind, removed }) => kind === "discount" && !removed)
      .reduce((sum, { amount }) => sum + Math.abs(amount), 0);

  const shares = new Map<string, number>();
  const positive = kept
    .filter(({ amount }) => amount > 0)
    .sort((a, b) => b.amount - a.amount || (a.item.id < b.item.id ? -1 : a.item.id > b.item.id ? 1 : 0));
  const sum = positive.reduce((total, { amount }) => total + amount, 0);
  if (orderDiscount > 0 && sum > 0) {
    let given = 0;
    for (const { item, amount } of positive.slice(1)) {
      const share = roundHalfUp((orderDiscount * amount) / sum);
      shares.set(item.id, share);
      given += share;
    }
    const first = positive[0];
    if (first) shares.set(first.item.id, orderDiscount - given);
  }

  const lines: DraftLine[] = [];
  for (const { item, amount: before } of kept) {
    const amount = before - (shares.get(item.id) ?? 0);
    if (amount <= 0) continue;
    const quantityMilli = roundHalfUp(item.qty * 1000);
    lines.push({
      name: item.name,
      code: item.code,
      ...unitOf(item.measure),
      quantityMilli,
      unitPrice: quantityMilli === 0 ? amount : roundHalfUp((amount * 1000) / quantityMilli),
      amount,
      vatType: vatType(item.vatBp),
    });
  }
  for (const charge of order.charges) {
    if (charge.removed || charge.kind === "discount" || charge.amount <= 0) continue;
    lines.push({
      name: charge.label,
      code: `charge:${charge.kind}`,
      unitId: SERVICE_UNIT,
      quantityMilli: 1000,
      unitPrice: charge.amount,
      amount: charge.amount,
      vatType: vatType(undefined),
    });
  }
  const grossTotal = lines.reduce((total, { amount }) => total + amount, 0);
  if (grossTotal !== order.total) throw new TotalsMismatch(grossTotal, order.total);
  return { lines, grossTotal };
}

/** A taxpayer number: 9 digits for a company, 11 for a person. */
export const isTaxpayerNumber = (text: string) => /^(\d{9}|\d{11})$/.test(text);

export const withoutSpaces = (text: string) => text.replace(/\s+/g, "");

/** The order's transport on an invoice: a delivery takes the venue's setting, else a transfer without one. */
export function invoiceTransType(orderType: string, deliveryTransType: string): number {
  const configured = /^\d+$/.test(deliveryTransType.trim()) ? Number(deliveryTransType) : 0;
  return orderType === "delivery" && configured > 0 ? configured : 8;
}

export const WAYBILL_TYPES = [1, 2, 3, 4, 5, 6] as const;
export const WAYBILL_TRANSPORTS = [1, 2, 3] as const;
/** Road transport, which names a driver and a vehicle. */
export const needsDriver = (transId: number) => transId === 1 || transId === 2;

export interface WaybillDefaults {
  waybillType: number;
  transId: number;
  startAddress: string;
}

const WAYBILL_DEFAULTS: WaybillDefaults = { waybillType: 3, transId: 3, startAddress: "" };

/** The stored object laid over the defaults; a missing or unreadable one gives the defaults. */
export function readWaybillDefaults(text: string | undefined): WaybillDefaults {
  try {
    const stored: unknown = text ? JSON.parse(text) : undefined;
    if (typeof stored !== "object" || stored === null || Array.isArray(stored)) return WAYBILL_DEFAULTS;
    const { waybillType, transId, startAddress } = stored as Record<string, unknown>;
    return {
      waybillType: Number.isInteger(waybillType) ? (waybillType as number) : WAYBILL_DEFAULTS.waybillType,
      transId: Number.isInteger(transId) ? (transId as number) : WAYBILL_DEFAULTS.transId,
      startAddress: typeof startAddress === "string" ? startAddress : WAYBILL_DEFAULTS.startAddress,
    };
  } catch {
    return WAYBILL_DEFAULTS;
  }
}
