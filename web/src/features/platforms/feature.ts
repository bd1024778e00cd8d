import type { Feature } from "@/domain/feature";
import { provide } from "@/domain/offers";
import { type DeliveryTabProps, services } from "@/domain/services";
import { useSession } from "@/domain/session";
import { slots } from "@/domain/slots";
import { fillLazily, lazily } from "@/parts/lazily";

const ListingsTab = lazily<"ListingsTab", DeliveryTabProps>(
  () => import("./listings/listings-tab"),
  "ListingsTab",
);
const ListingsBadge = lazily<"ListingsBadge", DeliveryTabProps>(
  () => import("./listings/listings-badge"),
  "ListingsBadge",
);

const AnalyticsTab = lazily<"AnalyticsTab", DeliveryTabProps>(
  () => import("./analytics/analytics-tab"),
  "AnalyticsTab",
);

const CatalogsTab = lazily<"CatalogsTab", DeliveryTabProps>(
  () => import("./catalog/catalogs-tab"),
  "CatalogsTab",
);

const onMaster = { role: "master", module: "delivery" } as const;

export const feature: Feature = {
  offers: [
    provide(
      services.deliveryTabs,
      {
        tabs: [
          { id: "listings", labelKey: "tessaron.delivery_listings.tab", component: ListingsTab },
          { id: "catalogs", labelKey: "tessaron.delivery_catalog.tab", component: CatalogsTab },
          { id: "analytics", labelKey: "tessaron.delivery_analytics.tab", component: AnalyticsTab },
        ],
        titleBadge: ListingsBadge,
      },
      { gate: onMaster },
    ),
    fillLazily(slots.listingTab, () => import("./listing-tab"), "ListingTab", { gate: onMaster }),
    // Sending Open is a staff act: the check waits until someone has signed in.
    fillLazily(slots.overlays, () => import("./open-check/open-check"), "OpenCheck", {
      gate: { ...onMaster, when: () => useSession.getState().staff !== undefined },
    }),
  ],
};
