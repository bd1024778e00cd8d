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

template <class Payload>
Result<Payload> read_request_members(const ExternalRequestMembers& members) {
  return Payload{TRY(json::from_value<std::string>(members.external_order_id)),
                 TRY(json::from_value<decltype(Payload::request)>(members.request))};
}

// Accepting or rejecting

struct ExternalDecisionRequest {
  RECORD(ExternalDecisionRequest, "On its way while it has no error and the order is pending.");
  FIELD(std::string, request_id);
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
  FIELD(std::string, action);
  FIELD(std::string, decision_point);
  FIELD(std::optional<i64>, prep_time_minutes, "Goes with an accept.");
  FIELD(std::optional<std::string>, reason, "A reject needs one.");
};

struct ExternalDecisionRequestedPayload {
  static constexpr std::string_view type = "external_order.decision_requested";
  RECORD(ExternalDecisionRequestedPayload);
  FIELD(std::string, external_order_id);
  FIELD(ExternalDecisionRequest, request);

  using ReadAs = ExternalRequestMembers;
  static Result<ExternalDecisionRequestedPayload> from(const ExternalRequestMembers& members) {
    return read_request_members<ExternalDecisionRequestedPayload>(members);
  }
};

struct ExternalDecisionFailedPayload {
  static constexpr std::string_view type = "external_order.decision_failed";
  RECORD(ExternalDecisionFailedPayload, strict, "Both the command and its event.");
  FIELD(std::string, external_order_id);
  FIELD(std::string, request_id);
  FIELD(std::string, error);
};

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

struct ExternalReadySoonRequestedPayload {
  static constexpr std::string_view type = "external_order.ready_soon_requested";
  RECORD(ExternalReadySoonRequestedPayload);
  FIELD(std::string, external_order_id);
  FIELD(ExternalReadySoon, request);

  using ReadAs = ExternalRequestMembers;
  static Result<ExternalReadySoonRequestedPayload> from(const ExternalRequestMembers& members) {
    return read_request_members<ExternalReadySoonRequestedPayload>(members);
  }
};

struct ExternalReadySoonSentPayload {
  static constexpr std::string_view type = "external_order.ready_soon_sent";
  RECORD(ExternalReadySoonSentPayload, strict, "Both the command and its event.");
  FIELD(std::string, external_order_id);
  FIELD(std::string, request_id);
  FIELD(std::string, sent_at);
};

struct ExternalReadySoonFailedPayload {
  static constexpr std::string_view type = "external_order.ready_soon_failed";
  RECORD(ExternalReadySoonFailedPayload, strict, "Both the command and its event.");
  FIELD(std::string, external_order_id);
  FIELD(std::string, request_id);
  FIELD(std::string, error);
};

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

struct ExternalCancelRequestedPayload {
  static constexpr std::string_view type = "external_order.cancel_requested";
  RECORD(ExternalCancelRequestedPayload);
  FIELD(std::string, external_order_id);
  FIELD(ExternalCancelRequest, request);

  using ReadAs = ExternalRequestMembers;
  static Result<ExternalCancelRequestedPayload> from(const ExternalRequestMembers& members) {
    return read_request_members<ExternalCancelRequestedPayload>(members);
  }
};

struct ExternalCancelFailedPayload {
  static constexpr std::string_view type = "external_order.cancel_failed";
  RECORD(ExternalCancelFailedPayload, strict, "Both the command and its event.");
  FIELD(std::string, external_order_id);
  FIELD(std::string, request_id);
  FIELD(std::string, error);
};

}  // namespace tessaron
