/*
 * Describes the life of a platform order as commands and the events that answer them. A received
 * order waits for a decision, and accepting it ties it to a local order. Status and courier news
 * follow, until the order is handed over, cancelled or not collected; redaction then removes the
 * personal data. Each payload names its wire type in a static `type`. The received event has no
 * struct of its own because it reuses the command's payload, so a change to that struct changes
 * both.
 */
#pragma once

#include "model/external_item.h"
#include "model/sale.h"

/// An order from a delivery platform, from its arrival to the removal of its personal data.
namespace tessaron {

// The decision on the order, separate from the platform's free-text state: an order can stay
// `Accepted` here while its state moves from \"ready\" to \"picked_up\".
enum class ExternalOrderStatus { Pending, Accepted, Rejected, Cancelled };
WIRE_NAMES(ExternalOrderStatus, "pending", "accepted", "rejected", "cancelled");

/// The payment type of an order that nobody has paid until it is handed over.
inline constexpr std::string_view cash_on_delivery = "cash_on_delivery";

/// The platform's state of an order that waits to be collected.
inline constexpr std::string_view ready_state = "ready";

/// Whether a platform's state says that the order has left the venue.
constexpr bool is_handed_over(std::optional<std::string_view> state) {
  // An empty optional equals no text, so an order without a state counts as still in the venue and
  // callers need no check of their own. A word outside these two, \"ready\" included, gives false
  // as well.
  return state == "picked_up" || state == "completed";
}

// Both numbers are required and the address holds the pair as one optional, so a latitude cannot
// come without its longitude.
struct ExternalCoordinates {
  RECORD(ExternalCoordinates);
  FIELD(double, lat);
  FIELD(double, lng);
};

// No single field can be relied on: one platform may fill just `formatted`, another just `street`
// and `city`. Code that prints an address has to take what is there.
struct ExternalDeliveryAddress {
  RECORD(ExternalDeliveryAddress, sparse,
         "Where a venue-delivered order goes. No two platforms send the same set of fields.");
  FIELD(std::optional<std::string>, formatted, "The whole address; line feeds separate its lines.");
  FIELD(std::optional<std::string>, street);
  FIELD(std::optional<std::string>, line2);
  FIELD(std::optional<std::string>, apartment);
  FIELD(std::optional<std::string>, floor);
  FIELD(std::optional<std::string>, entrance);
  FIELD(std::optional<std::string>, building);
  FIELD(std::optional<std::string>, access_code);
  FIELD(std::optional<std::string>, company);
  FIELD(std::optional<std::string>, city);
  FIELD(std::optional<std::string>, postcode);
  FIELD(std::optional<std::string>, country);
  FIELD(std::optional<ExternalCoordinates>, coordinates);
  FIELD(std::optional<std::string>, instructions);
  // Absent differs from false: the platform said nothing about it.
  FIELD(std::optional<bool>, no_contact, "Leave it at the door.");
};

struct ExternalPlatformBrand {
  RECORD(ExternalPlatformBrand, sparse, "The marketplace brand that an order came through.");
  FIELD(std::string, key);
  FIELD(std::optional<std::string>, name);
};

// Points to the earlier order by the platform's id, not by a local one, which an order that was
// never accepted does not have.
struct ExternalRemake {
  RECORD(ExternalRemake, sparse, "The mark of an order that remakes an earlier one.");
  FIELD(std::string, original_external_id);
  FIELD(std::optional<std::string>, fault, "\"venue\" (the platform pays nothing) or \"platform\".");
};

/// Who pays how, who the customer is and how the order reaches them.
struct ExternalHandover {
  // Flattened into the received payload and the inbox view, so its fields stand directly among
  // theirs on the wire. A field added here must not share a name with one of either.
  RECORD(ExternalHandover);
  // Compare it with the `cash_on_delivery` constant: such an order is still unpaid when it leaves
  // the venue.
  FIELD(std::string, payment_type);
  FIELD(std::optional<std::string>, customer_name);
  FIELD(std::optional<std::string>, customer_phone, contact);
  FIELD(std::optional<std::string>, customer_note);
  FIELD(std::optional<std::string>, delivered_by, "\"venue\" when the venue delivers it.");
  FIELD(std::optional<ExternalDeliveryAddress>, delivery_address, contact);
  FIELD(std::optional<ExternalPlatformBrand>, platform_brand);
};

/// The courier that the platform has sent, as far as it has said.
struct ExternalCourier {
  // One group shared by the assign command, its event and the view. Every field is optional
  // because the platform may name the courier first and give a phone or an arrival time later.
  RECORD(ExternalCourier);
  FIELD(std::optional<std::string>, courier_name);
  FIELD(std::optional<std::string>, courier_phone);
  FIELD(std::optional<std::string>, courier_eta_at);
};

// Commands

struct ExternalOrderReceivePayload {
  // Goes into the envelope's `type`. Commands are imperatives and their events past tenses, so
  // \"external_order.receive\" is answered by \"external_order.received\".
  static constexpr std::string_view type = "external_order.receive";
  using Promotions = std::optional<std::optional<std::vector<ExternalOrderPromotion>>>;

  // The one command marked `personal` and `kitchen`, as the event payloads are. It doubles as the
  // payload of the received event, so a mark dropped here is dropped there too.
  RECORD(ExternalOrderReceivePayload, personal, kitchen, strict, sparse,
         "A whole order, as the bridge delivers it.");
  FIELD(std::string, external_order_id);
  FIELD(std::string, platform, "\"direct\" is the venue's own online channel.");
  FIELD(std::optional<std::string>, bridge_venue_id, "The listing it came through.");
  FIELD(std::optional<std::string>, display_code);
  // A line without a brand falls back on this one, so when it is absent the lines have to name
  // theirs.
  FIELD(std::optional<std::string>, brand, "Absent when each line names its own.");
  FIELD(OrderKind, order_type);
  FIELD(Channel, channel);
  FIELD(std::optional<std::string>, accept_deadline);
  FIELD(bool, is_pre_order, defaulted);
  FIELD(std::optional<std::string>, scheduled_for);
  FIELD(std::optional<std::string>, ready_by);
  FIELD(ExternalHandover, handover, flatten);
  FIELD(std::optional<bool>, is_test);
  FIELD(std::optional<ExternalRemake>, remake);
  FIELD(std::vector<ExternalItem>, items);
  FIELD(std::optional<std::string>, currency);
  // Sent whole rather than summed from its parts, since both amounts below may be missing.
  FIELD(i64, total_minor, "What the customer pays, fees included.");
  FIELD(std::optional<i64>, items_total_minor);
  FIELD(std::optional<i64>, fees_minor);
  // The outer optional tells whether the key was there, the inner one whether it was null. No key
  // leaves the outer empty, null fills the outer but leaves the inner empty, and `[]` gives a list
  // without campaigns. Folding the two into one would lose the difference between \"none\" and
  // \"unknown\".
  FIELD(Promotions, promotions, "Missing: the platform reports none. Null: it could not tell this time.");
};
// `payment_type` is a field of the flattened handover, so its text for this payload is attached
// here, under the wire name in camel case.
WIRE_DOCS(ExternalOrderReceivePayload, {"paymentType", "\"prepaid\" or \"cash_on_delivery\"."});

struct ExternalOrderAcceptPayload {
  static constexpr std::string_view type = "external_order.accept";
  RECORD(ExternalOrderAcceptPayload, strict, sparse);
  FIELD(std::string, external_order_id);
  FIELD(std::optional<i64>, prep_time_minutes, "What the platform was promised.");
};

struct ExternalOrderRejectPayload {
  static constexpr std::string_view type = "external_order.reject";
  RECORD(ExternalOrderRejectPayload, strict);
  FIELD(std::string, external_order_id);
  // Required, whereas a cancel or an uncollected order may go without a reason.
  FIELD(std::string, reason);
};

// Can come before or after the accept, so the handler has to cope with an order that has no local
// one yet.
struct ExternalOrderCancelPayload {
  static constexpr std::string_view type = "external_order.cancel";
  RECORD(ExternalOrderCancelPayload, strict, sparse, "The platform has cancelled the order.");
  FIELD(std::string, external_order_id);
  FIELD(std::optional<std::string>, reason);
};

struct ExternalOrderNotCollectPayload {
  static constexpr std::string_view type = "external_order.not_collect";
  RECORD(ExternalOrderNotCollectPayload, strict, sparse, "Nobody came for a ready order.");
  FIELD(std::string, external_order_id);
  FIELD(std::optional<std::string>, reason);
};

struct ExternalOrderStatusSyncPayload {
  static constexpr std::string_view type = "external_order.status_sync";
  RECORD(ExternalOrderStatusSyncPayload, strict);
  FIELD(std::string, external_order_id);
  // Text: the bridge's own word for the platform's state.
  FIELD(std::string, state, "As the bridge names it: \"ready\", \"picked_up\", \"completed\" and others.");
};

// The fields merge into what is known: a command with just a phone keeps the earlier name, and
// leaving a name out does not clear it.
struct ExternalOrderCourierAssignPayload {
  static constexpr std::string_view type = "external_order.courier_assign";
  RECORD(ExternalOrderCourierAssignPayload, strict, sparse, "What is absent stays as it is.");
  FIELD(std::string, external_order_id);
  FIELD(ExternalCourier, courier, flatten);
};

struct ExternalOrderSetPrepLeadPayload {
  static constexpr std::string_view type = "external_order.set_prep_lead";
  RECORD(ExternalOrderSetPrepLeadPayload, strict);
  FIELD(std::string, external_order_id);
  // Counted back from the due time: 25 minutes for an order due at 19:00 starts it at 18:35.
  FIELD(i64, prep_lead_minutes, "How long before a scheduled order is due the kitchen starts it.");
};

struct ExternalOrderRedactPayload {
  static constexpr std::string_view type = "external_order.redact";
  RECORD(ExternalOrderRedactPayload, strict);
  FIELD(std::string, external_order_id);
};

// Events

/// Carries the `ExternalOrderReceivePayload` exactly as it came.
inline constexpr std::string_view external_order_received_type = "external_order.received";

struct ExternalOrderAcceptedPayload {
  static constexpr std::string_view type = "external_order.accepted";
  RECORD(ExternalOrderAcceptedPayload, personal, kitchen, sparse);
  FIELD(std::string, external_order_id);
  // Required here, as this event ties the two orders together. The events for cancelled,
  // uncollected and redacted orders make it optional.
  FIELD(std::string, local_order_id);
  FIELD(std::optional<i64>, prep_time_minutes);
  FIELD(std::string, accepted_by_staff_id);
};

struct ExternalOrderRejectedPayload {
  static constexpr std::string_view type = "external_order.rejected";
  RECORD(ExternalOrderRejectedPayload, personal, kitchen);
  FIELD(std::string, external_order_id);
  FIELD(std::string, reason);
  // The reject command has no such field in its payload; the person stands in the command's
  // envelope.
  FIELD(std::string, rejected_by_staff_id);
};

struct ExternalOrderCancelledPayload {
  static constexpr std::string_view type = "external_order.cancelled";
  RECORD(ExternalOrderCancelledPayload, personal, kitchen, sparse);
  FIELD(std::string, external_order_id);
  FIELD(std::optional<std::string>, reason);
  FIELD(std::optional<std::string>, local_order_id, "Absent when it was never accepted.");
};

struct ExternalOrderNotCollectedPayload {
  static constexpr std::string_view type = "external_order.not_collected";
  RECORD(ExternalOrderNotCollectedPayload, personal, kitchen, sparse);
  FIELD(std::string, external_order_id);
  FIELD(std::optional<std::string>, local_order_id);
  // Not part of the command, so it has to come from the stored order. It tells the cases apart: a
  // prepaid order left its money behind, one with cash on delivery never brought any.
  FIELD(std::string, payment_type);
  FIELD(std::string, marked_by_staff_id);
  FIELD(std::optional<std::string>, reason);
};

struct ExternalOrderStatusSyncedPayload {
  static constexpr std::string_view type = "external_order.status_synced";
  RECORD(ExternalOrderStatusSyncedPayload, personal, kitchen);
  FIELD(std::string, external_order_id);
  FIELD(std::string, state);
};

struct ExternalOrderCourierAssignedPayload {
  static constexpr std::string_view type = "external_order.courier_assigned";
  RECORD(ExternalOrderCourierAssignedPayload, personal, kitchen, sparse);
  FIELD(std::string, external_order_id);
  FIELD(ExternalCourier, courier, flatten);
};

struct ExternalOrderPrepLeadSetPayload {
  static constexpr std::string_view type = "external_order.prep_lead_set";
  RECORD(ExternalOrderPrepLeadSetPayload, personal, kitchen);
  FIELD(std::string, external_order_id);
  FIELD(i64, prep_lead_minutes);
};

// Since it rewrites stored payloads, a reader cannot count on an earlier event of this order still
// holding the personal data it was appended with. A device that keeps its own copy of the log has
// to apply this event to that copy too.
struct ExternalOrderRedactedPayload {
  static constexpr std::string_view type = "external_order.redacted";
  RECORD(ExternalOrderRedactedPayload, personal, kitchen, sparse,
         "The one event that rewrites earlier ones.");
  FIELD(std::string, external_order_id);
  FIELD(std::optional<std::string>, local_order_id);
};

}  // namespace tessaron
