// The catalog, mapping and menu of one listing, on its page of Settings → Order intake.

import { listingKey } from "@/domain/external-order/intake-config";
import { useT } from "@/i18n";
import { useListings } from "@/services/intake/listing-rows";
import { EmptyState } from "@/ui";
import { CatalogView } from "./catalog/catalog-view";
import { MappingTab } from "./mapping/mapping-tab";
import { MenuTab } from "./menu/menu-tab";

interface ListingTabProps {
  tab: "catalog" | "menu" | "mapping";
  bridgeVenueId: string;
  platform: string;
  brand: string;
}

export function ListingTab({ tab, bridgeVenueId, platform, brand }: ListingTabProps) {
  const t = useT("tessaron.delivery_catalog");
  const { rows } = useListings();
  const row = rows.find((each) => each.key === listingKey(bridgeVenueId, platform));
  if (!row) return <EmptyState title={t("no_listings")} />;
  if (tab === "mapping")
    return <MappingTab bridgeVenueId={bridgeVenueId} platform={platform} brand={brand} />;
  if (tab === "menu") return <MenuTab row={row} brand={brand} />;
  return <CatalogView row={row} brand={brand} operational={false} />;
}
