import type { VenueMapRow } from "@/domain/intake/intake-config";

/** The bridge's order history of one or all storefronts. */
export function HistoryTab({ venueMap }: { venueMap: VenueMapRow[] }) {
  return <div data-venues={venueMap.length} />;
}
