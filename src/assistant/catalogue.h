#pragma once

#include "json/value.h"
#include "model/permission.h"

/// The tools that an assistant may call: each one reads, none changes anything.
namespace tessaron::assistant {

struct ToolDescriptor {
  std::string_view name;
  std::string_view title;
  std::string_view description;  ///< Written for the assistant: what comes back and how to read it.
  json::Value input_schema;
  std::optional<Permission> permission;  ///< What the person must hold; none for a tool that anyone may use.
};

/// All of them, in the order in which an assistant is shown them, built afresh.
std::vector<ToolDescriptor> assistant_tool_list();

}  // namespace tessaron::assistant
