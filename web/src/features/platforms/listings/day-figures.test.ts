import { describe, expect, it } from "vitest";
import type { ExternalOfferCountRow, ExternalOrderView, OrderListRow } from "@/native/bindings.gen";
import type { ListingRow } from "@/services/intake/listing-status";
import { dayFigures } from "./day-figures";

const row = { platform: "wolt", bridgeVenueId: "v1", brands: ["house"] } as ListingRow;

const order = (fields: Partial<OrderListRow>) =>
  ({
    source: "platform",
    status: "closed",
    platform: "wolt",
    bridgeVenueId: "v1",
    brand: "house",
    totalMinor: 1000,
    openedAt: "2026-03-02T10:00:00Z",
    ...fields,
  }) as OrderListRow;

describe("a listing's figures of the day", () => {
  it("counts its platform orders that were not voided, its refusals and what is waiting or cooking", () => {
    const figures = dayFigures(
      [
        order({}),
        order({ openedAt: "2026-03-02T12:00:00Z", totalMinor: 500 }),
        order({ status: "voided" }),
        order({ platform: "bolt" }),
        order({ source: "pos", platform: null }),
        // An order of an older row, before listings were recorded, that books to one of its brands.
        order({ bridgeVenueId: null }),
      ],
      [
        {
          platform: "wolt",
          brand: "house",
          bridgeVenueId: "v1",
          rejected: 2,
          cancelled: 1,
        } as ExternalOfferCountRow,
      ],
      [
        { platform: "wolt", bridgeVenueId: "v1", brand: "house", status: "pending" },
        {
          platform: "wolt",
          bridgeVenueId: "v1",
          brand: "house",
          status: "accepted",
          lastSyncedState: "in_preparation",
        },
        {
          platform: "wolt",
          bridgeVenueId: "v1",
          brand: "house",
          status: "accepted",
          lastSyncedState: "picked_up",
        },
      ] as ExternalOrderView[],
    ).forRow(row);
    expect(figures).toEqual({
      orders: 3,
      salesMinor: 2500,
      lastOrderAt: "2026-03-02T12:00:00Z",
      rejected: 2,
      cancelled: 1,
      pending: 1,
      inProgress: 1,
    });
  });
});
