// The brands that each bridge venue of an enrollment books to, as picked before intake starts.

import type { VenueMapRow } from "@/domain/external-order/intake-config";

export const SKIP = "__skip__";

export interface BrandPick {
  brands: string[];
  fallbackBrand: string;
}

/** A bridge venue's pick: brands, not on this terminal, or none made yet. */
export type Pick = BrandPick | typeof SKIP | undefined;

export interface PickedVenue {
  venueId: string;
  /** The name the enrollment gave it, else its first listing's. */
  name?: string;
}

export interface BrandChoice {
  slug: string;
  name: string;
}

const same = (a: string, b: string) => a.trim().toLowerCase() === b.trim().toLowerCase();

/** One brand takes every venue; otherwise a venue takes the brand that bears its name. */
export function defaultPicks(
  venues: readonly PickedVenue[],
  brands: readonly BrandChoice[],
): Record<string, Pick> {
  const [only] = brands;
  return Object.fromEntries(
    venues.map(({ venueId, name }) => {
      if (brands.length === 1 && only) return [venueId, { brands: [only.slug], fallbackBrand: only.slug }];
      const named =
        name === undefined
          ? undefined
          : brands.find((brand) => same(brand.slug, name) || same(brand.name, name));
      return [venueId, named ? { brands: [named.slug], fallbackBrand: named.slug } : undefined];
    }),
  );
}

/** The saved map's picks: a mapped venue keeps its row, any other is not on this terminal. */
export function savedPicks(venueIds: readonly string[], rows: readonly VenueMapRow[]): Record<string, Pick> {
  return Object.fromEntries(
    venueIds.map((venueId) => {
      const row = rows.find((each) => each.bridgeVenueId === venueId);
      return [venueId, row ? { brands: [...row.brands], fallbackBrand: row.fallbackBrand } : SKIP];
    }),
  );
}

const isComplete = (pick: Pick): pick is BrandPick =>
  pick !== undefined && pick !== SKIP && pick.brands.length > 0 && pick.brands.includes(pick.fallbackBrand);

/** Every venue skipped or mapped to a brand and a fallback, and at least one mapped. */
export function canStart(venueIds: readonly string[], picks: Record<string, Pick>): boolean {
  const all = venueIds.map((venueId) => picks[venueId]);
  return all.length > 0 && all.every((pick) => pick === SKIP || isComplete(pick)) && all.some(isComplete);
}

/** The venue map the picks make, in the venues' order. */
export function mapOfPicks(venueIds: readonly string[], picks: Record<string, Pick>): VenueMapRow[] {
  return venueIds.flatMap((venueId) => {
    const pick = picks[venueId];
    return isComplete(pick) ? [{ bridgeVenueId: venueId, ...pick }] : [];
  });
}

/** Ticks or unticks a brand; the fallback moves to the first brand left when its own goes. */
export function toggleBrand(pick: BrandPick, slug: string, on: boolean): BrandPick {
  const brands = on ? [...new Set([...pick.brands, slug])] : pick.brands.filter((brand) => brand !== slug);
  const fallbackBrand = brands.includes(pick.fallbackBrand) ? pick.fallbackBrand : (brands[0] ?? "");
  return { brands, fallbackBrand };
}

/** Leaving several brands keeps the fallback alone. */
export function singleOf(pick: BrandPick): BrandPick {
  return pick.fallbackBrand === ""
    ? { brands: [], fallbackBrand: "" }
    : { brands: [pick.fallbackBrand], fallbackBrand: pick.fallbackBrand };
}
