// The tables and people that bookings claim, by name.

import type { FloorTable, Zone } from "@/domain/floor";
import type { ResourceKind } from "@/domain/reservations";
import type { ReservationResource, StaffView } from "@/native/bindings.gen";

export interface Places {
  zones: readonly Zone[];
  tables: readonly FloorTable[];
  staff: readonly StaffView[];
}

export const laneKey = (kind: ResourceKind | string, id: string) => `${kind}:${id}`;

export function placeName({ resourceKind, resourceId }: ReservationResource, places: Places): string {
  const known =
    resourceKind === "table"
      ? places.tables.find((table) => table.id === resourceId)
      : places.staff.find((member) => member.id === resourceId);
  return known?.name ?? resourceId;
}

/**
 * "Hall: 1, 2 · Terrace: 11 · Will Okafor": the tables by zone in the plan's order, those of no known zone
 * on their own, then the people.
 */
function claimGroups(resources: readonly ReservationResource[], places: Places): string[] {
  const tables = resources.filter((claim) => claim.resourceKind === "table");
  const zoneOf = (claim: ReservationResource) =>
    places.zones.find(
      (zone) => zone.id === places.tables.find((table) => table.id === claim.resourceId)?.zone,
    );
  const zoned = places.zones.flatMap((zone) => {
    const names = tables.filter((claim) => zoneOf(claim) === zone).map((claim) => placeName(claim, places));
    return names.length > 0 ? [`${zone.name}: ${names.join(", ")}`] : [];
  });
  const loose = tables.filter((claim) => !zoneOf(claim)).map((claim) => placeName(claim, places));
  const people = resources
    .filter((claim) => claim.resourceKind !== "table")
    .map((claim) => placeName(claim, places));
  return [...zoned, ...(loose.length > 0 ? [loose.join(", ")] : []), ...people];
}

export const claimText = (resources: readonly ReservationResource[], places: Places) =>
  claimGroups(resources, places).join(" · ");
