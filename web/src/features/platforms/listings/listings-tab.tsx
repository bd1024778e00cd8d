import { RefreshCw } from "lucide-react";
import { useMemo, useState } from "react";
import { useBusinessDate } from "@/domain/business-date";
import type { DeliveryTabProps } from "@/domain/services";
import { useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { listings } from "@/services/intake/intake-service";
import { intakeStore } from "@/services/intake/intake-store";
import { factTexts, headlineText, useListings } from "@/services/intake/listing-rows";
import { headlineOf, tallyOf } from "@/services/intake/listing-status";
import { Banner, Button, EmptyState, Section } from "@/ui";
import { dayFigures } from "./day-figures";
import { ListingCard } from "./listing-card";

/** The day's orders and offers, read again whenever the number of platform rows changes. */
function useDayFigures(rowCount: number) {
  const businessDate = useBusinessDate();
  const externals = intakeStore.use((state) => state.rows);
  const orders = useNative(
    businessDate
      ? {
          key: ["delivery-listings", "orders", businessDate, rowCount],
          read: () => unwrap(commands.listOrders({ businessDate, openOnly: false })),
        }
      : null,
  );
  const offers = useNative(
    businessDate
      ? {
          key: ["delivery-listings", "offers", businessDate, rowCount],
          read: () => unwrap(commands.getExternalOfferCounts(businessDate)).catch(() => []),
        }
      : null,
  );
  const figures = useMemo(
    () => (orders.data ? dayFigures(orders.data, offers.data ?? [], externals) : undefined),
    [orders.data, offers.data, externals],
  );
  return { businessDate, figures, reload: () => Promise.all([orders.refetch(), offers.refetch()]) };
}

export function ListingsTab(_props: DeliveryTabProps) {
  const t = useT("tessaron.delivery_listings");
  const { rows, undescribed, nowMs } = useListings();
  const externalCount = intakeStore.use((state) => state.rows.length);
  const { businessDate, figures, reload } = useDayFigures(externalCount);
  const [refreshing, setRefreshing] = useState(false);
  const tally = tallyOf(rows);
  const headline = headlineOf(tally);

  async function refresh() {
    setRefreshing(true);
    try {
      await listings.refresh();
      await reload();
    } finally {
      setRefreshing(false);
    }
  }

  return (
    <Section
      title={t("title")}
      description={
        rows.length > 0 && (
          <>
            <span className="font-semibold text-fg">{headlineText(headline)}</span>
            {factTexts(tally, headline).map((fact) => (
              <span key={fact}> · {fact}</span>
            ))}
          </>
        )
      }
      actions={
        <Button variant="outline" icon={RefreshCw} busy={refreshing} onClick={() => void refresh()}>
          {t("refresh")}
        </Button>
      }
    >
      {rows.length === 0 ? (
        <EmptyState title={t("none")} />
      ) : (
        <div className="grid grid-cols-[repeat(auto-fill,minmax(22rem,1fr))] gap-3 narrow:grid-cols-1">
          {rows.map((row) => (
            <ListingCard key={row.key} row={row} figures={figures} nowMs={nowMs} />
          ))}
        </div>
      )}
      {undescribed.length > 0 && (
        <Banner tone="warn">{t("undescribed", { venues: undescribed.join(", ") })}</Banner>
      )}
      {businessDate && rows.length > 0 && (
        <p className="text-caption text-fg-muted">{t("basis", { date: businessDate })}</p>
      )}
    </Section>
  );
}
