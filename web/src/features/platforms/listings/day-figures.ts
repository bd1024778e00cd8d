// Today's figures of each listing: its local orders of the business date, its refusals and cancels, and the
// platform orders still waiting or with the kitchen.

import type { ExternalOfferCountRow, ExternalOrderView, OrderListRow } from "@/native/bindings.gen";
import { belongsTo, type ListingRow } from "@/services/intake/listing-status";

export interface ListingFigures {
  orders: number;
  salesMinor: number;
  lastOrderAt: string | undefined;
  rejected: number;
  cancelled: number;
  pending: number;
  inProgress: number;
}

export interface DayFigures {
  forRow(row: ListingRow): ListingFigures;
}

const FINISHED = new Set(["completed", "picked_up"]);

export function dayFigures(
  orders: readonly OrderListRow[],
  offers: readonly ExternalOfferCountRow[],
  externals: readonly ExternalOrderView[],
): DayFigures {
  return {
    forRow(row) {
      const mine = orders.filter(
        (order) => order.source === "platform" && order.status !== "voided" && belongsTo(row, order),
      );
      const counts = offers.filter((offer) => belongsTo(row, offer));
      const live = externals.filter((external) => belongsTo(row, external));
      return {
        orders: mine.length,
        salesMinor: mine.reduce((sum, order) => sum + order.totalMinor, 0),
        lastOrderAt: mine.reduce<string | undefined>(
          (latest, order) => (latest === undefined || order.openedAt > latest ? order.openedAt : latest),
          undefined,
        ),
        rejected: counts.reduce((sum, count) => sum + count.rejected, 0),
        cancelled: counts.reduce((sum, count) => sum + count.cancelled, 0),
        pending: live.filter((external) => external.status === "pending").length,
        inProgress: live.filter(
          (external) => external.status === "accepted" && !FINISHED.has(external.lastSyncedState ?? ""),
        ).length,
      };
    },
  };
}
