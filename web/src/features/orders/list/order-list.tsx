import { ReceiptText } from "lucide-react";
import { useDates, useNow } from "@/domain/dates";
import { useLanguage, useT } from "@/i18n";
import type { OrderListRow } from "@/native/bindings.gen";
import { Banner, Button, Card, EmptyState, ErrorState, LoadingState, VirtualList } from "@/ui";
import { type OrderFilter, passesFilter } from "./filter";
import { OrderRow } from "./order-row";
import { useOrders } from "./use-orders";

interface Day {
  date: string;
  count: number;
}

function underTheirDays(orders: OrderListRow[]): (Day | OrderListRow)[] {
  const dates = [...new Set(orders.map((order) => order.businessDate))];
  return dates.flatMap((date) => {
    const ofDay = orders.filter((order) => order.businessDate === date);
    return [{ date, count: ofDay.length }, ...ofDay];
  });
}

interface OrderListProps {
  filter: OrderFilter;
  onChange(change: Partial<OrderFilter>): void;
  selectedId: string | undefined;
  onSelect(orderId: string): void;
}

export function OrderList({ filter, onChange, selectedId, onSelect }: OrderListProps) {
  const t = useT("tessaron.orders");
  const now = useNow();
  const { data, error, refetch } = useOrders(filter);
  if (error) return <ErrorState title={t("load_failed")} onRetry={refetch} />;
  if (!data) return <LoadingState />;

  const orders = data.rows.filter((order) => passesFilter(order, filter));
  const searching = filter.text.trim() !== "";
  const narrowed = searching || filter.openOnly || filter.serverId;

  return (
    <>
      {data.truncated && <Banner>{t("truncated", { count: data.rows.length })}</Banner>}
      <Card className="min-h-0 flex-1 gap-0 overflow-hidden p-0">
        {orders.length === 0 ? (
          <EmptyState icon={ReceiptText} title={t(narrowed ? "no_match" : "empty")} />
        ) : (
          <VirtualList
            items={filter.period === "today" ? orders : underTheirDays(orders)}
            itemKey={(entry) => ("id" in entry ? entry.id : entry.date)}
            rowHeightRem={4}
            renderItem={(entry) =>
              "id" in entry ? (
                <OrderRow
                  order={entry}
                  now={now}
                  selected={entry.id === selectedId}
                  onPress={() => onSelect(entry.id)}
                />
              ) : (
                <DayHeading {...entry} />
              )
            }
          />
        )}
      </Card>
      {searching && filter.period !== "all" && (
        <Button variant="outline" className="self-center" onClick={() => onChange({ period: "all" })}>
          {t("search_all")}
        </Button>
      )}
    </>
  );
}

function DayHeading({ date, count }: Day) {
  const t = useT("tessaron.orders");
  const dates = useDates();
  const language = useLanguage();
  return (
    <h2 className="eyebrow flex justify-between border-b bg-fg/4 px-4 py-2">
      {dates.calendarDateWithWeekday(date, language)}
      <span>{t("orders_n", { count })}</span>
    </h2>
  );
}
