// One line per delivery-platform listing whose menu has changes not yet published there.

import { useNavigate } from "react-router";
import type { CatalogDocument } from "@/domain/catalog/types";
import { listingKey } from "@/domain/external-order/intake-config";
import { driftCount } from "@/domain/external-order/menu-drift";
import { platformLabel } from "@/domain/external-order/platform-label";
import { useListingDrift } from "@/domain/external-order/use-listing-drift";
import { settingsPath } from "@/domain/settings-page";
import { useT } from "@/i18n";
import { intakeStore } from "@/services/intake/intake-store";
import { Banner, Button } from "@/ui";

export function DriftBanner({ document }: { document: CatalogDocument }) {
  const t = useT("tessaron.catalog");
  const navigate = useNavigate();
  const drifts = useListingDrift(document);
  const platformVenues = intakeStore.use((state) => state.platformVenues);
  if (drifts.length === 0) return null;
  const nameOf = (bridgeVenueId: string, platform: string) => {
    const listing = platformVenues[bridgeVenueId]?.find((each) => each.platform === platform);
    const name =
      typeof listing?.venueName === "string" && listing.venueName.trim()
        ? listing.venueName.trim()
        : bridgeVenueId;
    return `${platformLabel(platform)} · ${name}`;
  };
  return (
    <Banner tone="warn" className="mb-4">
      <ul className="flex flex-col gap-1.5">
        {drifts.map(({ bridgeVenueId, platform, drift }) => {
          const listing = nameOf(bridgeVenueId, platform);
          const count = driftCount(drift);
          return (
            <li key={`${bridgeVenueId}/${platform}`} className="flex flex-wrap items-center gap-x-3 gap-y-1">
              <span className="flex-1">
                {count > 0 ? t("drift_listing", { listing, count }) : t("drift_listing_order", { listing })}
              </span>
              <Button
                size="sm"
                variant="outline"
                onClick={() =>
                  void navigate(
                    `${settingsPath("delivery")}?${new URLSearchParams({ listing: listingKey(bridgeVenueId, platform), section: "menu" })}`,
                  )
                }
              >
                {t("drift_review")}
              </Button>
            </li>
          );
        })}
      </ul>
    </Banner>
  );
}
