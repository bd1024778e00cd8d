import { Store, UtensilsCrossed } from "lucide-react";
import { useT } from "@/i18n";
import type { ListingRow } from "@/services/intake/listing-status";
import { Badge } from "@/ui";
import { opennessBadge, useWhen } from "./listing-rows";

/** The icon of a store and of a restaurant. */
export const TYPE_ICON = { store: Store, restaurant: UtensilsCrossed } as const;

/**
 * What a listing is and how it stands: a store or a restaurant, a platform environment other than the live one,
 * and a connection in trouble or else whether it is open.
 */
export function ListingBadges({ row }: { row: ListingRow }) {
  const t = useT("tessaron.intake_settings");
  const when = useWhen();
  const { listing } = row;
  const connection = listing.connection?.state;
  const badge = opennessBadge(row, when);
  return (
    <>
      {listing.venueType && (
        <Badge tone="neutral" icon={TYPE_ICON[listing.venueType]}>
          {t(`type_${listing.venueType}`)}
        </Badge>
      )}
      {listing.environment && listing.environment !== "production" && (
        <Badge tone="info">{t(`env_${listing.environment}`)}</Badge>
      )}
      {connection && connection !== "connected" ? (
        <Badge tone={connection === "error" ? "danger" : "warn"}>{t(`conn_${connection}`)}</Badge>
      ) : (
        badge && <Badge tone={badge.tone}>{badge.label}</Badge>
      )}
    </>
  );
}
