// A purchase line as its editor holds it: counted in packs or in its measure, with a price or none.

import { exampleQuantity } from "@/domain/examples";
import { decimalSeparator, MILLI, parseQuantity, plainQuantity } from "@/domain/measures";
import { parseMoney, plainAmount } from "@/domain/money-format";
import { t } from "@/i18n";
import type { PurchaseLine } from "@/native/bindings.gen";
import { lineAmount, unitPriceOfPack } from "./amounts";

export interface LineDraft {
  inPacks: boolean;
  quantity: string;
  price: string;
  supplierSku: string;
}

export function draftOf(line: PurchaseLine, packSize: number | null, digits: number): LineDraft {
  const inPacks = Boolean(packSize && line.packMilli && line.qtyMilli % line.packMilli === 0);
  const price = inPacks ? line.packCostMinor : line.unitCostMinor;
  return {
    inPacks,
    quantity:
      inPacks && line.packMilli ? String(line.qtyMilli / line.packMilli) : plainQuantity(line.qtyMilli),
    price: price === null ? "" : plainAmount(price, digits),
    supplierSku: line.supplierSku ?? "",
  };
}

/** Switching between packs and the measure carries the quantity over, and clears the price. */
export function switchCounting(draft: LineDraft, packSize: number): LineDraft {
  const typed = parseQuantity(draft.quantity);
  let quantity = draft.quantity;
  if (typed !== undefined)
    quantity = draft.inPacks
      ? plainQuantity((typed / MILLI) * packSize)
      : String(Math.max(1, Math.ceil((typed * MILLI) / packSize / MILLI)));
  return { ...draft, inPacks: !draft.inPacks, quantity, price: "" };
}

/** A draft's quantity in thousandths and its price, each absent where its box holds what no line can be. */
function readDraft(draft: LineDraft, packSize: number | null, digits: number) {
  const typed = parseQuantity(draft.quantity);
  const packed = draft.inPacks && packSize ? packSize : null;
  const whole = typed !== undefined && typed > 0 && (packed === null || typed % MILLI === 0);
  const qtyMilli = whole ? (packed ? (typed / MILLI) * packed : typed) : undefined;
  const priceText = draft.price.trim();
  const price = priceText === "" ? null : parseMoney(priceText, digits);
  return {
    packed,
    qtyMilli: qtyMilli !== undefined && Number.isSafeInteger(qtyMilli) ? qtyMilli : undefined,
    price: price !== null && price !== undefined && price < 0 ? undefined : price,
  };
}

/** The boxes of a draft that hold what no line can be, so that each is marked where it is. */
export function draftFaults(draft: LineDraft, packSize: number | null, digits: number) {
  const { qtyMilli, price } = readDraft(draft, packSize, digits);
  return { quantity: qtyMilli === undefined, price: price === undefined };
}

/**
 * What to type instead, in the box of a fault: a quantity that is no count, said once something is typed there, and a
 * price that is no amount; an empty price is one not yet known.
 */
export function draftComplaints(
  draft: LineDraft,
  faults: ReturnType<typeof draftFaults>,
  packSize: number | null,
  digits: number,
): { quantity?: string; price?: string } {
  const inPacks = draft.inPacks && packSize !== null;
  const example = plainAmount(Math.floor(12.5 * 10 ** digits), digits, decimalSeparator());
  return {
    quantity:
      faults.quantity && draft.quantity.trim() !== ""
        ? t(inPacks ? "tessaron.inventory.fault_whole_packs" : "tessaron.inventory.fault_quantity", {
            example: exampleQuantity(),
          })
        : undefined,
    price: faults.price ? t("tessaron.catalog.toast_bad_cost", { example }) : undefined,
  };
}

/** The saved line, or nothing while the draft is not one. */
export function lineOf(line: PurchaseLine, draft: LineDraft, packSize: number | null, digits: number) {
  const { packed, qtyMilli, price } = readDraft(draft, packSize, digits);
  if (qtyMilli === undefined || price === undefined) return undefined;
  const saved: PurchaseLine = {
    ...line,
    qtyMilli,
    packMilli: packed,
    supplierSku: draft.supplierSku.trim() || null,
    packCostMinor: packed ? price : null,
    unitCostMinor: packed ? (price === null ? null : unitPriceOfPack(price, packed)) : price,
  };
  try {
    lineAmount(saved);
  } catch {
    return undefined;
  }
  return saved;
}
