#pragma once

#include "json/json.h"
#include "model/envelope.h"

/// What the venue asked of a delivery platform, and what became of it. Any device may ask; the master's
/// intake service does the talking and reports back. A request goes by the id of the command that made it.
namespace tessaron {

/// An event that files a request carries the order and the request, each read on its own: a member that is
/// missing reads as null, and the reader of its kind says why that will not do.
struct ExternalRequestMembers {
  RECORD(ExternalRequestMembers);
  FIELD(json::Value, external_order_id, defaulted);
  FIELD(json::Value, request, defaulted);
};

/// The event that files a request of one kind.
template <json::Name name, json::Name event_type, class Request>
struct ExternalRequestedPayload {
  static constexpr std::string_view type = event_type.text;
  RECORD(ExternalRequestedPayload, personal, kitchen, named(name.text));
  FIELD(std::string, external_order_id);
  FIELD(Request, request);

  using ReadAs = ExternalRequestMembers;
  static Result<ExternalRequestedPayload> from(const ExternalRequestMembers& members) {
    return ExternalRequestedPayload{TRY(json::from_value<std::string>(members.external_order_id)),
                                    TRY(json::from_value<Request>(members.request))};
  }
};

/// What the intake service reports when the platform would not take a request: both the command and its
/// event.
template <json::Name name, json::Name event_type>
struct ExternalRequestFailedPayload {
  static constexpr std::string_view type = event_type.text;
  RECORD(ExternalRequestFailedPayload, personal, kitchen, strict, named(name.text),
         "Both the command and its event.");
  FIELD(std::string, external_order_id);
  FIELD(std::string, request_id);
  FIELD(std::string, error);
};

// Accepting or rejecting

struct ExternalDecisionRequest {
  RECORD(ExternalDecisionRequest, "On its way while it has no error and the order is pending.");
  FIELD(std::string, request_id);
  // Text, as the command's: the handler judges the words, which the request keeps as they were filed.
  FIELD(std::string, action, "\"accept\" or \"reject\".");
  FIELD(std::string, decision_point, "\"front\", \"expo\" or \"station:{id}\".");
  FIELD(std::optional<i64>, prep_time_minutes);
  FIELD(std::optional<std::string>, reason);
  FIELD(std::string, requested_by);
  FIELD(std::string, device_id);
  FIELD(std::optional<std::string>, error);
};

struct ExternalDecisionPayload {
  static constexpr std::string_view type = "external_order.request_decision";
  RECORD(ExternalDecisionPayload, strict, sparse);
  FIELD(std::string, external_order_id);
  // Text: the handler judges the words, so a decision reads whatever it is sent.
  FIELD(std::string, action);
  FIELD(std::string, decision_point);
  FIELD(std::optional<i64>, prep_time_minutes, "Goes with an accept.");
  FIELD(std::optional<std::string>, reason, "A reject needs one.");
};

using ExternalDecisionRequestedPayload =
    ExternalRequestedPayload<"ExternalDecisionRequestedPayload", "external_order.decision_requested",
                             ExternalDecisionRequest>;

using ExternalDecisionFailedPayload =
    ExternalRequestFailedPayload<"ExternalDecisionFailedPayload", "external_order.decision_failed">;

// Almost ready

struct ExternalReadySoon {
  RECORD(ExternalReadySoon, sparse, "The notice that an order is almost ready. It is sent once per order.");
  FIELD(std::string, request_id);
  FIELD(std::string, requested_by);
  FIELD(std::string, device_id);
  FIELD(std::optional<std::string>, sent_at, "When, according to the bridge, the platform was told.");
  FIELD(std::optional<std::string>, error);
};

struct ExternalReadySoonPayload {
  static constexpr std::string_view type = "external_order.request_ready_soon";
  RECORD(ExternalReadySoonPayload, strict);
  FIELD(std::string, external_order_id);
};

using ExternalReadySoonRequestedPayload =
    ExternalRequestedPayload<"ExternalReadySoonRequestedPayload", "external_order.ready_soon_requested",
                             ExternalReadySoon>;

struct ExternalReadySoonSentPayload {
  static constexpr std::string_view type = "external_order.ready_soon_sent";
  RECORD(ExternalReadySoonSentPayload, personal, kitchen, strict, "Both the command and its event.");
  FIELD(std::string, external_order_id);
  FIELD(std::string, request_id);
  FIELD(std::string, sent_at);
};

using ExternalReadySoonFailedPayload =
    ExternalRequestFailedPayload<"ExternalReadySoonFailedPayload", "external_order.ready_soon_failed">;

// Cancelling an accepted order

struct ExternalCancelRequest {
  RECORD(ExternalCancelRequest, sparse, "On its way while it has no error and the order is accepted.");
  FIELD(std::string, request_id);
  FIELD(std::string, reason);
  FIELD(std::string, requested_by);
  FIELD(std::optional<std::string>, approved_by, "The manager who agreed, where one had to.");
  FIELD(std::string, device_id);
  FIELD(std::optional<std::string>, error);
};

struct ExternalCancelRequestPayload {
  static constexpr std::string_view type = "external_order.request_cancel";
  RECORD(ExternalCancelRequestPayload, strict, sparse);
  FIELD(std::string, external_order_id);
  FIELD(std::string, reason);
  FIELD(std::optional<Approval>, approval);
};

using ExternalCancelRequestedPayload =
    ExternalRequestedPayload<"ExternalCancelRequestedPayload", "external_order.cancel_requested",
                             ExternalCancelRequest>;

using ExternalCancelFailedPayload =
    ExternalRequestFailedPayload<"ExternalCancelFailedPayload", "external_order.cancel_failed">;

}  // namespace tessaron
