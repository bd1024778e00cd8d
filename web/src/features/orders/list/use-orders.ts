import { useDebounce } from "use-debounce";
import { useBusinessDate } from "@/domain/business-date";
import { unwrap } from "@/native/answer";
import { commands, type OrderSearchResult } from "@/native/bindings.gen";
import { type NativeQuery, useNative } from "@/native/query";
import { isSearched, type OrderFilter, rangeOf } from "./filter";

const TYPING_PAUSE_MS = 250;
const ROW_EVENTS = ["order.", "tender.", "item.", "discount.", "refund.", "return."] as const;

function ordersQuery(filter: OrderFilter, today: string): NativeQuery<OrderSearchResult> {
  if (!isSearched(filter)) {
    const read = async () => ({
      rows: await unwrap(commands.listOrders({ openOnly: false })),
      truncated: false,
    });
    return { key: ["orders", "today", today], read, reloadOn: ROW_EVENTS };
  }
  const { from = null, to = null } = rangeOf(filter, today) ?? {};
  const search = {
    from,
    to,
    openOnly: false,
    query: filter.text.trim() || null,
    customerId: filter.customerId ?? null,
  };
  return {
    key: ["orders", "search", ...Object.values(search)],
    read: () => unwrap(commands.searchOrders(search)),
    reloadOn: ROW_EVENTS,
  };
}

/** The orders of the filter's period, before the filters that are applied on the screen. */
export function useOrders(filter: OrderFilter) {
  const today = useBusinessDate();
  const [text] = useDebounce(filter.text, TYPING_PAUSE_MS);
  return useNative(today ? ordersQuery({ ...filter, text }, today) : null, { keepPrevious: true });
}
