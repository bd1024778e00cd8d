// The steps between a tap on an item and its line.

import { useCallback, useLayoutEffect, useRef } from "react";
import { useLocalized } from "@/domain/catalog/languages";
import { type CatalogEntry, whyUnavailable } from "@/domain/catalog/published";
import { dates } from "@/domain/dates";
import { measureOf } from "@/domain/measures";
import type { AddRequest, TillControls } from "@/domain/orders/till";
import { listedPrice } from "@/domain/pricing/price-lists";
import { t } from "@/i18n";
import { toast } from "@/ui";
import type { Sale } from "../use-sale";
import { clearAge } from "./age-check";
import { askAmount } from "./amount-prompt";
import { addLine, type LineDraft } from "./lines";
import { askOptions } from "./options-dialog";
import { leaveToStaff } from "./packaging";

interface Place {
  onNewOrder(): void;
  /** A phone has no scale. */
  atTable?: boolean;
}

/** Tapping on in the same mistake renews its notice instead of stacking more. */
const NOTICE = { id: "cannot-add" };

/** Asks for the amount and the options, where the item has them. Nothing when a question was cancelled. */
async function askForDraft(
  sale: Sale,
  { item }: CatalogEntry,
  name: string,
  request: AddRequest,
): Promise<LineDraft | undefined> {
  if (request.label) return request.label;
  const unit = measureOf(item);
  const hasOptions = Boolean(item.modifications?.length);
  if (unit || hasOptions) request.onQuestion?.();

  const priceMinor = listedPrice(sale.priceList, item.id, item.priceMinor);
  const qtyMilli = unit ? await askAmount({ name, unit, priceMinor, basis: item.priceBasis }) : undefined;
  if (unit && !qtyMilli) return undefined;
  if (!hasOptions) return { qtyMilli };

  const options = await askOptions({ sale, item, name, priceMinor });
  return options && { ...options, qtyMilli };
}

export async function addItem(
  sale: Sale,
  place: Place,
  entry: CatalogEntry,
  name: string,
  request: AddRequest,
): Promise<boolean> {
  const { item } = entry;
  const { orderId, order } = sale;
  if (whyUnavailable(item, dates().wallClock())) {
    toast.warning(t("tessaron.order.not_available"), NOTICE);
    return false;
  }
  if (!orderId || (order && order.status !== "open")) {
    request.onQuestion?.();
    const action = { label: t("tessaron.order.new"), onClick: () => place.onNewOrder() };
    toast.info(t("tessaron.order.open_first"), { action, id: "open-first" });
    return false;
  }
  if (place.atTable && measureOf(item)) {
    toast.warning(t("tessaron.waiter.weighed_at_terminal"), NOTICE);
    return false;
  }
  if (
    item.minimumAge &&
    !(await clearAge(sale, { minimumAge: item.minimumAge, what: name }, request.onQuestion))
  ) {
    return false;
  }

  const draft = await askForDraft(sale, entry, name, request);
  if (!draft) return false;
  if (item.packagingClass) leaveToStaff({ orderId, brand: entry.brand, catalogItemId: item.id });
  return addLine({ ...sale, orderId }, entry, name, draft);
}

/** The function keeps its identity, so that a change to the order does not redraw every tile. */
export function useAddItem(sale: Sale, place: Place): TillControls["add"] {
  const localized = useLocalized();
  const latest = useRef({ sale, place });
  useLayoutEffect(() => {
    latest.current = { sale, place };
  });
  return useCallback(
    (entry, request = {}) => {
      const name = localized(entry.item.name) || entry.item.id;
      return addItem(latest.current.sale, latest.current.place, entry, name, request);
    },
    [localized],
  );
}
