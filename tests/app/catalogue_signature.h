#pragma once

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <span>

#include "app/command.h"

/// A command as the front end calls it, spelled as one line that a test can pin.
namespace tessaron::app {

inline std::string spelled(const json::Type& type) {
  switch (type.kind) {
    case json::Type::Kind::Unit: return "unit";
    case json::Type::Kind::Boolean: return "bool";
    case json::Type::Kind::Real: return "f64";
    case json::Type::Kind::String: return "string";
    case json::Type::Kind::Any: return "JSON";
    case json::Type::Kind::Optional: return "optional " + spelled(type.element());
    case json::Type::Kind::List: return "list of " + spelled(type.element());
    case json::Type::Kind::Tuple: {
      std::vector<std::string> elements;
      for (const auto& field : type.fields) elements.push_back(spelled(field.type()));
      return fmt::format("({})", fmt::join(elements, ", "));
    }
    default: return std::string(type.name);
  }
}

/// "name(key: type, …) -> result", where a plain result is one that comes without the answer union.
inline std::string signature(const NamedCommand& command) {
  std::vector<std::string> parameters;
  for (const auto& parameter : command.parameters) {
    parameters.push_back(fmt::format("{}: {}", parameter.key, spelled(parameter.type())));
  }
  // A handler that answers nothing has no result at all.
  const auto result = command.result ? spelled(command.result()) : "nothing";
  return fmt::format(
      "{}({}) -> {}", command.name, fmt::join(parameters, ", "),
      command.failure ? fmt::format("{} or {}", result, command.failure().name) : "plain " + result);
}

/// Each line names a command of the catalogue, which has to be spelled exactly so.
inline void expect_signatures(std::span<const std::string_view> expected) {
  const auto& catalogue = command_catalogue();
  for (const auto line : expected) {
    const auto name = line.substr(0, line.find('('));
    const auto command = catalogue.find(name);
    if (command == catalogue.end()) {
      ADD_FAILURE() << name << " is not in the catalogue";
      continue;
    }
    EXPECT_EQ(signature(command->second), line);
  }
}

}  // namespace tessaron::app
