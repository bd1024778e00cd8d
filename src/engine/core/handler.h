#pragma once

#include "base/clock.h"
#include "db/connection.h"
#include "engine/core/draft.h"
#include "engine/core/gate.h"
#include "model/envelope.h"

/// What a feature needs to handle its domain commands.
///
/// A handler reads, decides, and answers the events that should be true; the engine appends them and the
/// projection alone writes the read tables. So a refusal, at any line of a handler, has changed nothing.
/// Nothing else writes between a handler's first read and the append.
namespace tessaron::engine {

struct Context {
  db::Connection& db;
  Instant now;                ///< Becomes the `created_at` of the command's events.
  std::string business_date;  ///< And this their business date.
  std::string staff_id;       ///< Who is acting: a person, or a device actor such as "kds".
};

using Handler = Result<Drafts> (*)(const Context& context, const Command& command);

/// How a handler whose rules word the refusal of an over-long text themselves has it said.
struct TextGuard {
  /// A key at the payload's top whose text the handler bounds itself, and refuses in its own words.
  std::string_view left_to_handler;
  /// An over-long text is refused as a payload that does not read: "invalid kiosk.pause payload: `reason` is
  /// over 4000 characters".
  bool said_as_unreadable = false;
};

namespace detail {
Result<> read_payload(const Command& command, const json::Type& type, void* target, TextGuard guard);
}

/// The command's payload as its record. Refuses one that does not read, or holds a text of over 4000
/// characters, as `guard` says.
template <class Payload>
Result<Payload> decode(const Command& command, TextGuard guard = {}) {
  Payload payload{};
  TRY(detail::read_payload(command, json::type_of<Payload>(), &payload, guard));
  return payload;
}

/// Which handler a command type goes to, and who may send it.
struct Route {
  std::string_view type;
  json::TypeRef payload = nullptr;  ///< For the front end's bindings; null when no payload is read.
  Handler handler = nullptr;
  Senders senders = from::terminals;
};

using Routes = std::vector<Route>;

/// Every feature's table, in one list.
const Routes& all_routes();

/// The types of the routes that have a handler, in the tables' order.
const std::vector<std::string_view>& handled_command_types();

/// A row of a feature's table. The payload names the type, unless several types share it or there is none.
/// Only terminals send it, unless `senders` says otherwise.
template <class Payload>
Route route(Handler handler, Senders senders = from::terminals) {
  return {Payload::type, &json::type_of<Payload>, handler, senders};
}

template <class Payload>
Route route(std::string_view type, Handler handler, Senders senders = from::terminals) {
  return {type, &json::type_of<Payload>, handler, senders};
}

inline Route route(std::string_view type, Handler handler, Senders senders = from::terminals) {
  return {type, nullptr, handler, senders};
}

}  // namespace tessaron::engine
