#pragma once

#include "json/json.h"
#include "lan/master/hub.h"
#include "net/server.h"

/// What the handlers of the master's /v1 routes are given and answer with.
namespace tessaron::lan {

/// One request that has been let in. It ends with its handler: a streamed answer copies what it needs.
struct Exchange {
  Hub& hub;
  const net::Request& request;
  engine::Caller caller;       ///< As its token proved it; empty on a public route.
  std::string parameter;       ///< What stood for the "{}" of the route's path.
  std::string agent_staff_id;  ///< Whom an assistant reads for; only on the assistant's routes.
  std::string_view fingerprint;
  std::stop_token stopping;

  /// The server lets no device without a role through to a route that is not public.
  DeviceRole role() const { return caller.role.value(); }
};

/// The error is an answer too, so that a handler can pass a refusal on with TRY.
template <class T = net::Response>
using Answered = std::expected<T, net::Response>;

/// Devices are every role but an assistant's; an assistant is let in only while it is bound to a person.
enum class Admits { Anyone, Devices, Assistants };

struct Route {
  std::string_view method;
  std::string_view path;  ///< One of its segments may be "{}".
  Answered<> (*handler)(const Exchange&);
  Admits admits = Admits::Devices;
};

using Routes = std::vector<Route>;

Routes log_routes();
Routes copy_routes();
Routes pairing_routes();
Routes display_routes();
Routes media_routes();
Routes camera_routes();
Routes assistant_routes();

/// Every route of the LAN listener, as its router matches them.
Routes lan_routes();

/// Pairing on the assistant door, where a page in a browser on this machine could reach it too.
Routes door_pairing_routes();

/// An assistant on the master's own machine pairs and reads, and reaches nothing else.
Routes assistant_door_routes();

/// `{"error":{"code":…,"message":…}}`.
net::Response error_response(int status, std::string_view code, std::string_view message);

/// Logs "{operation} failed: " with the cause, which the device is not told.
net::Response internal_error_response(std::string_view operation, const Error& error);

template <class T>
Answered<T> or_internal_error(std::string_view operation, Result<T> result) {
  if (!result) return std::unexpected(internal_error_response(operation, result.error()));
  if constexpr (std::is_void_v<T>) {
    return {};
  } else {
    return *std::move(result);
  }
}

/// A browser page must not reach the venue's records through a person's assistant: a request that carries
/// an `Origin` header, whatever its value, is refused 403.
Answered<void> refuse_browser_origin(const net::Request& request);

/// Writes every object's keys in byte order.
net::Response json_response(int status, const json::Value& body);

/// A `T` as one of the readers below, `Answered<void>(request, type, target)`, takes it from the request.
template <class T, auto read>
Answered<T> read_request(const net::Request& request) {
  T value{};
  TRY(read(request, json::type_of<T>(), &value));
  return value;
}

Answered<void> read_json_body(const net::Request& request, const json::Type& type, void* target);

template <class T>
Answered<T> json_body(const net::Request& request) {
  return read_request<T, read_json_body>(request);
}

/// Reads a record of texts and whole numbers from the query, pair by pair in the order sent. A name that the
/// record does not have is skipped; one met twice, a number that does not read or a missing field refuse.
Answered<void> read_query(const net::Request& request, const json::Type& type, void* target);

template <class T>
Answered<T> query_record(const net::Request& request) {
  return read_request<T, read_query>(request);
}

/// Refuses a query with an escape that is not a byte or bytes that are not text, as a route that matches its
/// values byte for byte must.
Answered<void> require_text_query(const net::Request& request);

}  // namespace tessaron::lan
