import { useState } from "react";
import type { VenueMapRow } from "@/domain/external-order/intake-config";
import { useT } from "@/i18n";
import { streamLabel } from "@/services/intake/intake-health";
import { Segmented } from "@/ui";
import { OrderHistory } from "./order-history";
import { useIntakeState } from "./use-intake";

const ALL = "";

/** The bridge's order history of every mapped storefront, or of one. */
export function HistoryTab({ venueMap }: { venueMap: VenueMapRow[] }) {
  const t = useT("tessaron.intake_settings");
  const platformVenues = useIntakeState((state) => state.platformVenues);
  const [chosen, setChosen] = useState(ALL);
  const venueIds = venueMap.map((row) => row.bridgeVenueId);
  const shown = chosen === ALL || !venueIds.includes(chosen) ? venueIds : [chosen];
  if (venueIds.length === 0) return null;
  return (
    <div className="flex flex-col gap-3">
      {venueIds.length > 1 && (
        <Segmented
          aria-label={t("storefront")}
          value={chosen}
          onChange={setChosen}
          options={[
            { value: ALL, label: t("all_listings") },
            ...venueIds.map((id) => ({ value: id, label: streamLabel(id, venueMap, platformVenues) })),
          ]}
        />
      )}
      <OrderHistory venueIds={shown} />
    </div>
  );
}
