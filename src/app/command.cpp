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

/// The shell's own errors are plain texts, unlike the failures of a command.
Reply argument_error(std::string_view text) {
  return {.ok = false, .json = json::quote(text)};
}

/// Gives the reason when the argument cannot be read.
std::optional<std::string> read_argument(const NamedCommand& command, const Parameter& parameter,
                                         std::string_view text, std::optional<std::size_t> offset,
                                         void* target) {
  const auto& type = parameter.type();
  if (!offset) {
    if (type.kind == json::Type::Kind::Optional) return std::nullopt;
    return fmt::format("command {} missing required key {}", command.name, parameter.key);
  }
  // The web view is outside input: no key of it counts twice, in a record or in a value taken whole.
  const auto read = json::read_text_at(type, target, text, *offset, json::UniqueKeys);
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

std::expected<Arguments, Reply> NamedCommand::locate(std::string_view text) const {
  Arguments arguments{.text = text, .offsets = std::vector<std::optional<std::size_t>>(parameters.size())};
  if (text.empty()) return arguments;
  std::vector<std::string_view> keys;
  for (const auto& parameter : parameters) keys.push_back(parameter.key);
  auto offsets = json::find_members(text, keys);
  if (!offsets) {
    const auto& error = offsets.error();
    if (error.error_class == json::ReadError::Class::Data && !error.path.empty()) {
      return std::unexpected(argument_error(
          fmt::format("invalid args `{}` for command `{}`: {}", error.path, name, error.message)));
    }
    return std::unexpected(
        argument_error(fmt::format("invalid args for command `{}`: {}", name, error.message)));
  }
  arguments.offsets = *std::move(offsets);
  return arguments;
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

std::optional<Reply> read_arguments(const NamedCommand& command, const Arguments& arguments,
                                    std::initializer_list<void*> targets) {
  auto target = targets.begin();
  for (std::size_t index = 0; const auto& parameter : command.parameters) {
    const auto offset = arguments.offsets[index++];
    if (const auto reason = read_argument(command, parameter, arguments.text, offset, *target++)) {
      return argument_error(
          fmt::format("invalid args `{}` for command `{}`: {}", parameter.key, command.name, *reason));
    }
  }
  return std::nullopt;
}

}  // namespace detail
}  // namespace tessaron::app
