/*
 * Gives the intake screens their picture of a platform order: what the platform sent, with the
 * handover and courier groups flattened in, joined with what has happened since, such as picking
 * and requests to the platform. Campaigns pass through `promotion_state_of`, which turns the
 * payload's nested optional into three named cases. The history is read in pages, each starting
 * after the mark on which the one before ended.
 */
#pragma once

#include "model/external_order.h"
#include "model/external_request.h"

/// A platform order as the intake screens see it.
namespace tessaron {

/// Three answers, for which a screen says three things: nothing at all, "unknown", or the list, even if
/// empty.
struct ExternalOrderPromotionState
    : std::variant<std::monostate, std::monostate, std::vector<ExternalOrderPromotion>> {
  // The first two alternatives share the type `std::monostate`, so only the index tells them
  // apart; `std::get` or `std::holds_alternative` by that type does not compile. The last three
  // names follow the indexes: 0 is \"notReported\", 1 \"unresolved\" and 2 \"applied\".
  ADJACENT_UNION(ExternalOrderPromotionState, "state", "campaigns", "notReported", "unresolved", "applied");
};
TYPE_DOC(
    ExternalOrderPromotionState,
    "What a platform reported about campaigns on one order: not reported, unresolved, or applied with the "
    "campaigns.");

// The outer optional must be tested first, because the second test dereferences it. A missing key
// gives index 0, null gives 1, and `[]` gives 2 with an empty list.
inline ExternalOrderPromotionState promotion_state_of(const ExternalOrderReceivePayload& order) {
  if (!order.promotions) return ExternalOrderPromotionState(std::in_place_index<0>);
  if (!*order.promotions) return ExternalOrderPromotionState(std::in_place_index<1>);
  // The first `*` opens the outer optional, the second the inner one. The list is copied, so the
  // state may outlive the order.
  return ExternalOrderPromotionState(std::in_place_index<2>, **order.promotions);
}

// Claim and progress are kept apart: when a picker lets go, the next one goes on from the counts
// already there.
struct ExternalOrderPickingView {
  RECORD(ExternalOrderPickingView, "Who is picking an order, and what is in the bag so far.");
  FIELD(std::optional<std::string>, picker_staff_id, "Null once the claim is released; the counts stay.");
  FIELD(std::optional<std::string>, picker_device_id);
  FIELD(std::optional<std::string>, claimed_at);
  FIELD(std::vector<ExternalPickCount>, packed, lenient_column);
  FIELD(std::vector<std::string>, unavailable, lenient_column);
  FIELD(std::vector<ExternalPickReplacement>, replacements, lenient_column);
  FIELD(std::string, updated_at);
};

struct ExternalOrderView {
  RECORD(ExternalOrderView, "A row of the inbox of platform orders.");
  FIELD(
      std::optional<ExternalDecisionRequest>, decision_request, omit_absent, lenient_column,
      "The accept or reject asked of the platform; on its way while it has no error and the order is pending.");
  FIELD(std::optional<ExternalReadySoon>, ready_soon, omit_absent, lenient_column,
        "The almost-ready notice; absent until somebody asks.");
  FIELD(std::optional<ExternalCancelRequest>, cancel_request, omit_absent, lenient_column,
        "The venue's cancel of an accepted order; absent until somebody asks.");
  FIELD(std::string, id, "The bridge's id of the order.");
  FIELD(std::string, platform);
  FIELD(std::optional<std::string>, display_code);
  FIELD(std::string, brand, lenient_column, "Empty when each line names its own.");
  FIELD(std::optional<std::string>, bridge_venue_id,
        "The listing. Two of different kinds may share a brand.");
  // `Cancelled` alone does not tell whether the order had been accepted; a `local_order_id` does.
  FIELD(ExternalOrderStatus, status, "Pending until accepted or rejected; cancelled also once accepted.");
  // Signed, and not to be applied again: a total of 2350 with a delta of -150 was 2500 before
  // picking.
  FIELD(std::optional<i64>, picked_delta_minor, "What picking changed; both totals already include it.");
  FIELD(std::optional<std::string>, accept_deadline);
  FIELD(std::optional<std::string>, scheduled_for);
  FIELD(std::optional<std::string>, ready_by, "The platform's wish, until an accept promises a time.");
  FIELD(std::optional<std::string>, accepted_at, "With `prepTimeMinutes`, the promise that the accept made.");
  // Accepted at 18:10 with 20 here, the order is promised for 18:30.
  FIELD(std::optional<i64>, prep_time_minutes, "From `acceptedAt`, the time that the platform was promised.");
  FIELD(std::optional<i64>, prep_lead_minutes, "Of a scheduled order; null for the kitchen's default.");
  FIELD(ExternalHandover, handover, flatten);
  FIELD(bool, is_test, "The platform marked it a test order.");
  FIELD(std::optional<ExternalRemake>, remake, "Set when it remakes an earlier order.");
  FIELD(i64, total_minor, "Fees included.");
  FIELD(std::optional<i64>, items_total_minor, "The basket alone.");
  // Of a total of 2700 with fees of 300, 300 are fees; adding them on top would count them twice.
  FIELD(std::optional<i64>, fees_minor, "The fees inside `totalMinor`, where the bridge broke them out.");
  FIELD(ExternalOrderPromotionState, promotions,
        "Not reported, unresolved, or the campaigns, which may be none.");
  FIELD(std::optional<std::string>, local_order_id);
  FIELD(std::string, received_at);
  FIELD(std::optional<std::string>, last_synced_state);
  FIELD(std::vector<ExternalOrderStateStamp>, state_history, lenient_column, "Oldest first.");
  FIELD(ExternalCourier, courier, flatten);
  // Null does not tell a live order from one that ended well, so look at `status` and
  // `last_synced_state` for that.
  FIELD(std::optional<std::string>, end_reason, "Null while the order lives, and when it ended well.");
  FIELD(std::string, updated_at, "Of a finished order, when it ended.");
  FIELD(std::optional<std::string>, local_order_number,
        "What staff call the local order. Missing is a fault only once the order was accepted.");
  FIELD(OrderKind, order_type, "`delivery` or `take_away`: a courier's wording or a pickup's.");
  FIELD(std::vector<ExternalItem>, items);
  FIELD(std::optional<ExternalOrderPickingView>, picking, "Null until somebody starts.");
};
WIRE_DOCS(ExternalOrderView, {"deliveryAddress", "Null once redacted."},
          {"platformBrand", "The marketplace brand it came through."},
          {"courierName", "Null means not told, never that there is no courier."});

/// Where a page of the history of platform orders ends: the last order read, by its last change.
struct ExternalOrderHistoryMark {
  // Two fields because several orders can share one `updated_at`. The id breaks the tie; without
  // it, a page that ends between such orders would skip or repeat some.
  RECORD(ExternalOrderHistoryMark, "The last order of a page of the history, by its last change.");
  FIELD(std::string, updated_at);
  FIELD(std::string, id);
};

// An order on the page may still be open, so the reader has to check for an end itself.
struct ExternalOrderHistoryRead {
  RECORD(ExternalOrderHistoryRead,
         "A page of the platform orders that may have ended, by their last change, newest first.");
  FIELD(std::optional<std::string>, since,
        "Leaves out the orders last changed before this time (an order ends at or before its last change); "
        "none reads back to the first.");
  // An order that changes between two reads moves ahead of the mark, so the later pages no longer
  // show it.
  FIELD(std::optional<ExternalOrderHistoryMark>, after,
        "Goes on after this order, where the page before ended; none starts at the newest.");
  // Asking for 800 brings at most 500, so a page shorter than what was asked for does not prove
  // that the history is at its end.
  FIELD(u32, limit, "At most this many, and never more than 500.");
};

}  // namespace tessaron
