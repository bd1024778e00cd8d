// A seller with an account at the revenue service, a buyer it knows, and a draft of each kind for them: what the
// client's own tests send through the stand-in.

import type { InvoiceDraft, WaybillDraft } from "../../../web/src/domain/b2b/drafts";
import { RevenueServiceStandIn } from "./service";

/** The seller's service user; the password holds what XML and JSON must escape. */
export const SELLER = { su: "bar:206322102", sp: "s3cret&<pass>", unId: "731", tin: "206322102" };

/** A stand-in where the seller may raise invoices and the buyer is a known taxpayer. */
export function sellersStandIn(): RevenueServiceStandIn {
  const state = new RevenueServiceStandIn();
  state.users.push({ ...SELLER, invoices: true });
  state.taxpayers.set("404123456", {
    tin: "404123456",
    name: "Vake Supplies LLC",
    address: "Tbilisi",
    vat: true,
  });
  return state;
}

export const line = {
  name: "Khachapuri",
  code: "K1",
  unitId: 1,
  quantityMilli: 2000,
  unitPrice: 1250,
  amount: 2500,
  vatType: 0 as const,
};

export const invoice: InvoiceDraft = {
  kind: "invoice",
  currency: "GEL",
  currencyDigits: 2,
  buyerTin: "404123456",
  buyerName: "Vake Supplies LLC",
  operationDate: "2026-12-29",
  transType: 8,
  lines: [line],
  grossTotal: 2500,
};

export const waybill: WaybillDraft = {
  kind: "waybill",
  currency: "GEL",
  currencyDigits: 2,
  waybillType: 3,
  buyerTin: "404123456",
  buyerName: "Vake Supplies LLC",
  startAddress: "1 Rustaveli Ave",
  endAddress: "5 Chavchavadze Ave",
  transId: 3,
  beginDate: "2026-12-29",
  lines: [line],
  grossTotal: 2500,
};
