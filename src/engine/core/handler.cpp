#include "engine/core/handler.h"

#include "base/text.h"
#include "model/text_limits.h"

namespace tessaron::engine {
namespace {

/// The key of the first text that is too long. One that stands in a list, or alone, is called "value".
std::optional<std::string_view> find_overlong_string(const json::Value& value,
                                                     std::string_view key = "value") {
  if (const auto* text = value.string(); text && char_count(*text) > max_command_text_chars) return key;
  if (const auto* elements = value.array()) {
    for (const auto& element : *elements) {
      if (const auto found = find_overlong_string(element)) return found;
    }
  }
  if (const auto* members = value.object()) {
    for (const auto& [name, member] : *members) {
      if (const auto found = find_overlong_string(member, name)) return found;
    }
  }
  return std::nullopt;
}

/// The same, passing over the member of the payload's own object that the handler bounds itself.
std::optional<std::string_view> find_overlong_string(const json::Value& payload, TextGuard guard) {
  const auto* members = payload.object();
  if (guard.left_to_handler.empty() || !members) return find_overlong_string(payload);
  for (const auto& [name, member] : *members) {
    if (name == guard.left_to_handler) continue;
    if (const auto found = find_overlong_string(member, name)) return found;
  }
  return std::nullopt;
}

}  // namespace

Result<> detail::read_payload(const Command& command, const json::Type& type, void* target, TextGuard guard) {
  if (const auto key = find_overlong_string(command.payload, guard)) {
    if (guard.said_as_unreadable) {
      const auto message = fmt::format("`{}` is over {} characters", *key, max_command_text_chars);
      return invariant("invalid {} payload: {}", command.type, message);
    }
    return invariant("{}: `{}` is over {} characters", command.type, *key, max_command_text_chars);
  }
  const auto read = json::read_value(type, target, command.payload);
  if (!read) return invariant("invalid {} payload: {}", command.type, read.error().message);
  return {};
}

}  // namespace tessaron::engine
