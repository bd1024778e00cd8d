import { RefreshCw } from "lucide-react";
import { useMemo, useState } from "react";
import { useNavigate } from "react-router";
import { useBusinessDate } from "@/domain/business-date";
import { useCatalog } from "@/domain/catalog/published";
import { useDates } from "@/domain/dates";
import { failureText } from "@/domain/failures";
import { useMoney } from "@/domain/money";
import { ORDERS_PATH } from "@/domain/paths";
import { useSetting } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";
import { t as text, useT } from "@/i18n";
import type { ExternalOrderView } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { OrderDetailsDialog } from "@/parts/order-board/details-dialog";
import { PlatformBadge } from "@/parts/order-board/platform-badge";
import { type BridgeOrder, ORDER_STATES } from "@/services/order-bridge/bridge-order";
import {
  Badge,
  Banner,
  Button,
  type DateRange,
  DateRangeField,
  EmptyState,
  LoadingState,
  SearchField,
  Select,
} from "@/ui";
import { withVenueClient } from "./bridge";
import {
  boardOfBridge,
  type HistoryLink,
  historyLink,
  type RangePreset,
  rangeOf,
  reviewText,
  visibleOrders,
} from "./history";
import { ItemPicture, PictureSource } from "./item-picture";
import { enrolledQuery, useIntakeState } from "./use-intake";

const PRESETS: RangePreset[] = ["today", "yesterday", "week", "month30", "this_month", "all", "custom"];

/** Each venue's orders at the bridge, one list; when one venue fails, the read fails with its id. */
async function readHistory(venueIds: readonly string[]): Promise<BridgeOrder[]> {
  const lists = await Promise.all(
    venueIds.map(async (venueId) => {
      try {
        return (await withVenueClient(venueId, (client) => client.listOrders())).orders;
      } catch (error) {
        throw new Error(`${venueId}: ${failureText(error)}`);
      }
    }),
  );
  return lists.flat();
}

function LinkLabel({ link }: { link: HistoryLink }) {
  const t = useT("tessaron.intake_settings");
  if (link.kind === "numbered") return <span>↳ {t("terminal_order", { number: link.number })}</span>;
  if (link.kind === "opened") return <span>↳ {t("opened_here")}</span>;
  if (link.kind === "missing")
    return <span className="text-status-danger-fg">⚠ {t("accepted_no_order")}</span>;
  return <span className="text-fg-muted">{t("not_accepted_here")}</span>;
}

/** The bridge's own record of the orders of some storefronts, each linked to what became of it here. */
export function OrderHistory({ venueIds, platform }: { venueIds: string[]; platform?: string }) {
  const t = useT("tessaron.intake_settings");
  const board = useT("tessaron.order_board");
  const dates = useDates();
  const money = useMoney();
  const navigate = useNavigate();
  const businessDate = useBusinessDate();
  const rows = useIntakeState((state) => state.rows);
  const catalog = useCatalog().data;
  const platformVenues = useIntakeState((state) => state.platformVenues);
  /** The storefront's name on the order's platform, else its first listing's, else its id. */
  const venueName = (order: BridgeOrder) => {
    const listings = platformVenues[order.venueId] ?? [];
    const listing = listings.find((each) => each.platform === order.platform) ?? listings[0];
    return (typeof listing?.venueName === "string" && listing.venueName.trim()) || order.venueId;
  };
  const enrolled = useNative(enrolledQuery).data;
  const history = useNative(
    enrolled ? { key: ["intake", "history", ...venueIds], read: () => readHistory(venueIds) } : null,
  );
  const [preset, setPreset] = useState<RangePreset>("week");
  const [custom, setCustom] = useState<DateRange>();
  const [search, setSearch] = useState("");
  const [state, setState] = useState("");
  const [opened, setOpened] = useState<BridgeOrder>();
  const openedRow = rows.find((row) => row.id === opened?.id);
  const range = businessDate ? rangeOf(preset, businessDate, custom) : undefined;
  const rolloverHour = useSetting(venue.rolloverHour);
  const shown = useMemo(
    () =>
      visibleOrders(history.data ?? [], {
        platform,
        state: state || undefined,
        search,
        range,
        rolloverHour,
      }),
    [history.data, platform, state, search, range, rolloverHour],
  );

  if (enrolled === false)
    return <Banner tone="danger">{text("tessaron.intake_settings.health.not_enrolled")}</Banner>;
  const byId = new Map<string, ExternalOrderView>(rows.map((row) => [row.id, row]));
  const dayLabel = (day: string) => {
    const relative = dates.relativeDay(`${day}T12:00:00`);
    return relative === "today"
      ? t("today")
      : relative === "yesterday"
        ? t("yesterday")
        : dates.calendarDateWithWeekday(day, "en");
  };
  let lastDay = "";

  return (
    <div className="flex flex-col gap-3">
      <div className="flex flex-wrap items-center gap-2">
        <Select
          className="w-44"
          aria-label={t("range")}
          value={preset}
          onChange={setPreset}
          options={PRESETS.map((value) => ({ value, label: t(`range_${value}`) }))}
        />
        {preset === "custom" && (
          <DateRangeField
            className="w-68"
            aria-label={t("range_custom")}
            value={custom}
            onChange={setCustom}
          />
        )}
        <Select
          className="w-44"
          aria-label={t("state_filter")}
          value={state}
          onChange={setState}
          options={[
            { value: "", label: t("all_states") },
            ...ORDER_STATES.map((value) => ({ value, label: board(`state_${value}`) })),
          ]}
        />
        <SearchField className="w-60" value={search} onChange={setSearch} aria-label={t("search_orders")} />
        <Button variant="ghost" icon={RefreshCw} onClick={() => void history.refetch()}>
          {t("refresh")}
        </Button>
      </div>
      {history.isPending && enrolled !== undefined && <LoadingState label={t("loading_orders")} />}
      {history.error && <Banner tone="danger">{failureText(history.error)}</Banner>}
      {history.data && (
        <>
          <p className="text-caption text-fg-muted">
            {t("shown_of", { shown: shown.length, loaded: history.data.length })}
          </p>
          {shown.length === 0 ? (
            <EmptyState title={t("no_orders_match")} />
          ) : (
            <ul className="flex flex-col divide-y divide-border rounded-xl border bg-surface">
              {shown.map((order) => {
                const day = order.placedAt.slice(0, 10);
                const heading = day !== lastDay ? dayLabel(day) : undefined;
                lastDay = day;
                const link = historyLink(order, byId.get(order.id));
                return (
                  <li key={order.id}>
                    {heading && <p className="bg-fg/5 px-4 py-1 font-semibold text-caption">{heading}</p>}
                    <div className="flex min-h-14 flex-wrap items-center gap-3 px-4 py-2">
                      <button
                        type="button"
                        className="flex min-w-0 flex-1 flex-wrap items-center gap-3 text-start"
                        onClick={() => setOpened(order)}
                      >
                        <span className="w-14 text-caption text-fg-muted tabular-nums">
                          {dates.time(order.placedAt)}
                        </span>
                        <PlatformBadge
                          order={{ platform: order.platform, platformBrand: order.platformBrand ?? null }}
                        />
                        {venueIds.length > 1 && (
                          <span className="text-caption text-fg-muted">{venueName(order)}</span>
                        )}
                        <span className="font-bold tabular-nums">#{order.displayCode ?? order.id}</span>
                        <LinkLabel link={link} />
                        {reviewText(order.review) && (
                          <span className="text-caption font-semibold">{reviewText(order.review)}</span>
                        )}
                        <span className="min-w-0 flex-1 truncate">{order.customer.name ?? ""}</span>
                        <span className="tabular-nums">
                          {money(order.totals.grandTotal, { currency: order.totals.currency })}
                        </span>
                        <Badge
                          tone={
                            order.state === "completed" || order.state === "picked_up"
                              ? "ok"
                              : order.state === "rejected" ||
                                  order.state === "cancelled" ||
                                  order.state === "failed"
                                ? "danger"
                                : "neutral"
                          }
                        >
                          {board(`state_${order.state}`)}
                        </Badge>
                      </button>
                      {link.localOrderId && (
                        <Button
                          variant="outline"
                          onClick={() =>
                            navigate(`${ORDERS_PATH}?order=${encodeURIComponent(link.localOrderId ?? "")}`)
                          }
                        >
                          {t("pos_order")}
                        </Button>
                      )}
                    </div>
                  </li>
                );
              })}
            </ul>
          )}
        </>
      )}
      {opened && (
        <PictureSource value={{ row: openedRow, catalog }}>
          <OrderDetailsDialog
            order={boardOfBridge(opened)}
            venueName={venueName(opened)}
            ItemImage={ItemPicture}
            onClose={() => setOpened(undefined)}
          />
        </PictureSource>
      )}
    </div>
  );
}
