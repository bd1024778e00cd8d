#include "app/command.h"

#include <stdexcept>

#include "base/log.h"
#include "base/text.h"
#include "model/command_failure.h"

namespace tessaron::app {
namespace {

std::map<std::string_view, NamedCommand>& catalogue() {
  static std::map<std::string_view, NamedCommand> commands;
  return commands;
}

CommandFailure failure_of(const Error& error) {
  if (error.is_rejection()) return RejectedFailure{rejection_of(error)};
  if (error.kind == Error::Kind::Failed) return InternalFailure{error.message};
  log::error("engine failure: {}", error.describe());
  return InternalFailure{internal_error_text};
}

/// Gives the reason when the argument cannot be read.
std::optional<std::string> read_argument(const NamedCommand& command, const Parameter& parameter,
                                         const json::Value& arguments, void* target) {
  const auto& type = parameter.type();
  const auto* value = arguments.find(parameter.key);
  if (!value) {
    if (type.kind == json::Type::Kind::Optional) return std::nullopt;
    return fmt::format("command {} missing required key {}", command.name, parameter.key);
  }
  const auto read = json::read_value(type, target, *value);
  return read ? std::nullopt : std::optional(read.error().message);
}

}  // namespace

std::string Reply::envelope() && {
  // In the value's own text, which has room to spare as often as not: a report's answer can be megabytes
  // long, and a second copy of it would be paged in anew.
  std::string text = std::move(json);
  text.insert(0, ok ? R"({"status":"ok","data":)" : R"({"status":"error","error":)");
  text += '}';
  return text;
}

const std::map<std::string_view, NamedCommand>& command_catalogue() {
  return catalogue();
}

Reply failure_reply(const Error& error) {
  return {.ok = false, .json = json::to_text(failure_of(error))};
}

namespace detail {

bool add_command(NamedCommand command, std::string_view keys) {
  const auto names = split(keys, ',');
  for (std::size_t index = 0; auto& parameter : command.parameters) parameter.key = trim(names[index++]);

  const auto name = command.name;
  if (!catalogue().emplace(name, std::move(command)).second) {
    throw std::logic_error(fmt::format("two commands are named {}", name));
  }
  return true;
}

const json::Type& command_failure_type() {
  return json::type_of<CommandFailure>();
}

std::optional<Reply> read_arguments(const NamedCommand& command, const json::Value& arguments,
                                    std::initializer_list<void*> targets) {
  auto target = targets.begin();
  for (const auto& parameter : command.parameters) {
    if (const auto reason = read_argument(command, parameter, arguments, *target++)) {
      const auto text =
          fmt::format("invalid args `{}` for command `{}`: {}", parameter.key, command.name, *reason);
      return Reply{.ok = false, .json = json::quote(text)};
    }
  }
  return std::nullopt;
}

}  // namespace detail
}  // namespace tessaron::app
