#pragma once

#include "json/json.h"

namespace tessaron::engine {

/// An event before the log has given it a place, an id and a time.
struct Draft {
  std::optional<std::string> order_id;
  std::string_view type;
  json::Value payload;
};

/// In the order in which they enter the log.
using Drafts = std::vector<Draft>;

/// For an event that is not about one order.
inline constexpr std::nullopt_t no_order = std::nullopt;

/// For a payload that several types share. `type` is a literal.
Draft draft(std::optional<std::string> order_id, std::string_view type, const auto& payload) {
  return {std::move(order_id), type, json::to_value(payload)};
}

template <class Payload>
Draft draft(std::optional<std::string> order_id, const Payload& payload) {
  return draft(std::move(order_id), Payload::type, payload);
}

/// One draft for each payload, all about the same order. Built in place: a list made from braces would copy
/// each draft and its payload once more.
Drafts drafts(const std::optional<std::string>& order_id, const auto&... payloads) {
  Drafts all;
  all.reserve(sizeof...(payloads));
  (all.push_back(draft(order_id, payloads)), ...);
  return all;
}

}  // namespace tessaron::engine
