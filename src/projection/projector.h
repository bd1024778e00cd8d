#pragma once

#include <functional>

#include "db/connection.h"
#include "json/json.h"
#include "model/envelope.h"

/// What a feature needs to fold its events into the read tables.
///
/// A projector reads no clock, setting or catalog: all it needs rides in the event, and every time it writes
/// is the event's `created_at`. That is why a replay and a replica come to the same rows. It runs inside its
/// caller's transaction.
namespace tessaron::projection {

/// How one event type reaches the read tables.
struct Projector {
  std::string_view type;
  json::TypeRef payload = nullptr;                               ///< For the front end's bindings.
  std::function<Result<>(db::Connection&, const Event&)> apply;  ///< Empty when the type changes no table.
};

using Projectors = std::vector<Projector>;

/// Every feature's table, in one list.
const Projectors& all_projectors();

template <class Payload>
using Apply = Result<>(db::Connection& db, const Event& event, const Payload& payload);

/// The form for a type that has to name an order. An event that names none never gets this far.
template <class Payload>
using ApplyToOrder = Result<>(db::Connection& db, const Event& event, const std::string& order_id,
                              const Payload& payload);

namespace detail {

Result<> read_payload(const Event& event, const json::Type& type, void* target);
Failure missing_order_id(const Event& event);

template <class Payload>
Result<> decode_and_apply(Apply<Payload>* apply, db::Connection& db, const Event& event) {
  Payload payload{};
  TRY(read_payload(event, json::type_of<Payload>(), &payload));
  return apply(db, event, payload);
}

template <class Payload>
Result<> decode_and_apply(ApplyToOrder<Payload>* apply, db::Connection& db, const Event& event) {
  Payload payload{};
  TRY(read_payload(event, json::type_of<Payload>(), &payload));
  if (!event.order_id) return missing_order_id(event);
  return apply(db, event, *event.order_id, payload);
}

template <class Payload>
Projector make_projector(std::string_view type, auto* apply) {
  return {type, &json::type_of<Payload>,
          [apply](db::Connection& db, const Event& event) { return decode_and_apply(apply, db, event); }};
}

}  // namespace detail

/// A row of a feature's table. The payload names the type, unless several types share it.
template <class Payload>
Projector on(std::string_view type, Apply<Payload>* apply) {
  return detail::make_projector<Payload>(type, apply);
}

template <class Payload>
Projector on(std::string_view type, ApplyToOrder<Payload>* apply) {
  return detail::make_projector<Payload>(type, apply);
}

template <class Payload>
Projector on(Apply<Payload>* apply) {
  return on(Payload::type, apply);
}

template <class Payload>
Projector on(ApplyToOrder<Payload>* apply) {
  return on(Payload::type, apply);
}

/// A row for a type that only the log keeps. Its payload is not even read, but the front end reads it by its
/// record.
template <class Payload>
Projector log_only(std::string_view type = Payload::type) {
  return {type, &json::type_of<Payload>, {}};
}

}  // namespace tessaron::projection
