import { useEffect, useMemo, useState } from "react";
import { platformLabel } from "@/domain/external-order/platform-label";
import type { DeliveryTabProps } from "@/domain/services";
import { useT } from "@/i18n";
import { useNative } from "@/native/query";
import { listings } from "@/services/intake/intake-service";
import { useListings } from "@/services/intake/listing-rows";
import { readMappings } from "@/services/order-bridge/platform-catalog";
import { Banner, EmptyState, Field, LoadingState, Select } from "@/ui";
import { CatalogView } from "./catalog-view";

/** Every listing's mappings: how many distinct listing and platform items each local item has, by brand. */
function useMappingScan(rowKeys: string) {
  const { rows } = useListings();
  return useNative({
    key: ["delivery-mapping-scan", rowKeys],
    read: async () => {
      const counts = new Map<string, Set<string>>();
      for (const row of rows) {
        const mappings = await listings.call(row.bridgeVenueId, (client) =>
          readMappings(client, row.platform),
        );
        for (const mapping of mappings) {
          if (!mapping.posVariantId) continue;
          for (const brand of row.brands) {
            const key = `${brand}\u0000${mapping.posVariantId}`;
            const pairs = counts.get(key) ?? new Set<string>();
            pairs.add(`${row.key}\u0000${mapping.externalItemId}`);
            counts.set(key, pairs);
          }
        }
      }
      return counts;
    },
  });
}

export function CatalogsTab(_props: DeliveryTabProps) {
  const t = useT("tessaron.delivery_catalog");
  const { rows, undescribed } = useListings();
  const [chosen, setChosen] = useState<string>();
  useEffect(() => {
    void listings.refresh();
  }, []);
  const rowKeys = useMemo(() => rows.map((row) => row.key).join("|"), [rows]);
  const scan = useMappingScan(rowKeys);
  const row = rows.find((each) => each.key === chosen) ?? rows[0];
  const brand = row?.brands[0];
  if (rows.length === 0) return <EmptyState title={t("no_listings")} />;
  const acrossListings = (venueItemId: string) =>
    undescribed.length > 0 || !scan.data || (scan.data.get(`${brand}\u0000${venueItemId}`)?.size ?? 0) > 1;
  return (
    <div className="flex flex-col gap-4">
      <Field label={t("listing")}>
        <Select
          className="w-80 max-w-full"
          options={rows.map((each) => ({
            value: each.key,
            label: `${each.name} · ${platformLabel(each.platform)}`,
          }))}
          value={row?.key ?? ""}
          onChange={setChosen}
        />
      </Field>
      {undescribed.length > 0 && <Banner tone="warn">{t("some_missing")}</Banner>}
      {scan.isLoading && <LoadingState label={t("loading_mappings")} />}
      {row && brand && (
        <CatalogView key={row.key} row={row} brand={brand} operational acrossListings={acrossListings} />
      )}
    </div>
  );
}
