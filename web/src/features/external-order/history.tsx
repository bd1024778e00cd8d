// The platform orders that have left the board, newest first.

import { useEffect, useMemo, useState } from "react";
import { fieldOf } from "@/domain/binding";
import { useDates, useNow } from "@/domain/dates";
import { boardOrder } from "@/domain/external-order/board-order";
import { platformLabel } from "@/domain/external-order/platform-label";
import { failureText } from "@/domain/failures";
import { useMoney } from "@/domain/money";
import { useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands, type ExternalOrderHistoryMark, type ExternalOrderView } from "@/native/bindings.gen";
import { type NativePages, useNativePages } from "@/native/query";
import { OrderDetailsDialog } from "@/parts/order-board/details-dialog";
import { PlatformBadge } from "@/parts/order-board/platform-badge";
import { Badge, Button, EmptyState, ErrorState, LoadingState, Select, typed } from "@/ui";
import type { CardContext } from "./board-card";
import {
  HISTORY_STATES,
  type HistoryFilter,
  type HistoryPeriod,
  type HistoryState,
  historyReadSince,
  readHistoryRows,
} from "./history-rules";
import { OrderSearch } from "./order-search";

const PAGE = 50;
/** Orders read at a time: two pages shown, and most days' orders, in one read. */
const READ = 100;
/**
 * Reads that the list takes by itself, and again on each Show more: a search that matches none of a decade's
 * orders would otherwise read them all, and read them all again after every platform event.
 */
const READS_ASKED = 10;

// The board's store holds the orders still in play; the ended ones are read here, while the history is open:
// those that the period can show, a page at a time, newest change first.
const historyQuery = (
  period: HistoryPeriod,
  since: string | undefined,
): NativePages<ExternalOrderView, ExternalOrderHistoryMark> => ({
  key: ["platformOrders", "history", period, since],
  read: (after) => unwrap(commands.listHistoryExternalOrders({ since, after, limit: READ })),
  next: (page) => {
    const last = page.at(-1);
    return page.length < READ || !last ? undefined : { updatedAt: last.updatedAt, id: last.id };
  },
  reloadOn: ["external_order."],
});

export function History({ context }: { context: CardContext }) {
  const t = useT("tessaron.delivery");
  const board = useT("tessaron.order_board");
  const common = useT("common");
  const money = useMoney();
  const dates = useDates();
  const nowMs = useNow(60_000);
  const [filter, setFilter] = useState<HistoryFilter>({ search: "", period: "day" });
  const [limit, setLimit] = useState(PAGE);
  // How many reads the list may have before it waits to be asked for more.
  const [readsAllowed, setReadsAllowed] = useState(READS_ASKED);
  const [opened, setOpened] = useState<ExternalOrderView>();
  const { period } = filter;
  const read = useNativePages(historyQuery(period, historyReadSince(period, nowMs)), {
    // The same period's orders stand in while its bound moves on; another period's would mislead.
    keepPreviousOf: (key) => key[2] === period,
  });
  const {
    data,
    isPending,
    error,
    refetch,
    hasNextPage: more,
    isFetching,
    isFetchingNextPage,
    isFetchNextPageError,
    fetchNextPage,
  } = read;
  const pages = data?.pages ?? [];
  const rows = pages.flat();
  const found = useMemo(() => readHistoryRows(pages, more, filter, nowMs), [pages, more, filter, nowMs]);
  const narrowed = filter.search.trim() !== "" || filter.platform !== undefined || filter.state !== undefined;
  // The platforms of the orders read, and the one chosen, though the period now has none of it.
  const platforms = [
    ...new Set([...rows.map((row) => row.platform), ...(filter.platform ? [filter.platform] : [])]),
  ];
  // Reads on until the page shown is full, every order has been read, or the reads asked for are spent: the
  // filters may leave out many.
  const wanting =
    more && !isFetching && !isFetchNextPageError && found.length <= limit && pages.length < readsAllowed;
  // After each read too: a read that starts and ends between two renders leaves `wanting` as it was.
  const reads = pages.length;
  useEffect(() => {
    if (wanting && reads > 0) void fetchNextPage();
  }, [wanting, reads, fetchNextPage]);
  const change = (next: Partial<HistoryFilter>) => {
    setFilter({ ...filter, ...next });
    setLimit(PAGE);
    // Another period reads its own orders from the first; a search or a filter sifts those read, and reads on
    // only as far as was asked.
    if (next.period && next.period !== period) setReadsAllowed(READS_ASKED);
  };
  const showMore = () => {
    setLimit(limit + PAGE);
    setReadsAllowed(pages.length + READS_ASKED);
  };
  return (
    <div className="flex min-h-0 flex-1 flex-col gap-3">
      <div className="flex flex-wrap items-center gap-2">
        <OrderSearch {...fieldOf(filter, change, "search")} />
        {/* Each as wide as its choice, so that a language's longer words stay whole. */}
        <Select
          className="w-auto min-w-48 narrow:w-full"
          aria-label={t("platform_filter")}
          value={filter.platform ?? ""}
          onChange={(platform) => change({ platform: platform || undefined })}
          options={[
            { value: "", label: t("all_platforms") },
            ...platforms.map((platform) => ({ value: platform, label: platformLabel(platform) })),
          ]}
        />
        <Select
          className="w-auto min-w-48 narrow:w-full"
          aria-label={t("status_filter")}
          value={filter.state ?? ""}
          onChange={(state) => change({ state: (state || undefined) as HistoryState | undefined })}
          options={[
            { value: "", label: t("all_states") },
            ...HISTORY_STATES.map((state) => ({ value: state, label: board(`state_${state}`) })),
          ]}
        />
        <Select
          className="w-auto min-w-48 narrow:w-full"
          aria-label={t("period_filter")}
          value={filter.period}
          onChange={(period) => change({ period: period as HistoryPeriod })}
          options={[
            { value: "day", label: t("period_day") },
            { value: "week", label: t("period_week") },
            { value: "all", label: t("period_all") },
          ]}
        />
      </div>
      {isPending ? (
        <LoadingState />
      ) : error && rows.length === 0 ? (
        <ErrorState message={failureText(error)} onRetry={() => void refetch()} />
      ) : found.length === 0 && more && (wanting || isFetchingNextPage) ? (
        <LoadingState />
      ) : found.length === 0 ? (
        isFetchNextPageError ? null : (
          // A search or a filter that keeps none says so, not that there are none yet: Show more may still read
          // the order looked for.
          <EmptyState title={narrowed ? common("no_matches") : t("history_empty")} />
        )
      ) : (
        <ul className="flex min-h-0 flex-col divide-y divide-border overflow-y-auto rounded-xl border bg-surface">
          {found.slice(0, limit).map(({ row, state, at }) => (
            <li key={row.id}>
              <button
                type="button"
                className="flex min-h-14 w-full flex-wrap items-center gap-3 px-4 py-2 text-start hover:bg-fg/5"
                onClick={() => setOpened(row)}
              >
                <span className="w-28 text-caption text-fg-muted tabular-nums">{dates.dateTime(at)}</span>
                <PlatformBadge order={row} />
                <span dir="ltr" className="font-bold tabular-nums">
                  {row.displayCode ? `#${row.displayCode}` : row.id}
                </span>
                <span className="min-w-32 flex-1 truncate">{typed(row.customerName ?? "")}</span>
                <span className="tabular-nums">{money(row.totalMinor)}</span>
                <Badge tone={state === "completed" || state === "picked_up" ? "ok" : "danger"}>
                  {board(`state_${state}`)}
                </Badge>
              </button>
            </li>
          ))}
        </ul>
      )}
      {error && isFetchNextPageError ? (
        <ErrorState message={failureText(error)} onRetry={() => void fetchNextPage()} />
      ) : (
        (found.length > limit || more) && (
          <Button variant="outline" className="self-center" onClick={showMore}>
            {t("show_more")}
          </Button>
        )
      )}
      {opened && (
        <OrderDetailsDialog
          order={boardOrder(opened, context)}
          venueName={context.venueNameOf(opened)}
          store={context.kindOf(opened) === "store"}
          feesMinor={opened.feesMinor}
          onClose={() => setOpened(undefined)}
        />
      )}
    </div>
  );
}
