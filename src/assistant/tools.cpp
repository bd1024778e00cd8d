// The door to the assistant's tools: the list that a person may use, and one call run in their name, refused
// where they lack the permission, after which the tool is found in whichever family holds it.

#include "assistant/tools.h"

#include "assistant/catalogue.h"
#include "assistant/tool_call.h"
#include "config/permissions.h"
#include "model/device_role.h"

namespace tessaron::assistant {
namespace {

/// A person's grants as an assistant holds them. The device actors are no people, so an assistant bound to
/// one of them holds nothing.
Result<PermissionSet> assistant_grants(db::Connection& db, std::string_view staff_id) {
  if (device_actor(staff_id)) return PermissionSet();
  return config::staff_grants(db, staff_id);
}

/// The tool of that name, of whichever family holds it.
const Runnable* find_tool(std::string_view name) {
  for (const auto family : {report_tools(), order_tools(), venue_tools()}) {
    const auto tool = std::ranges::find(family, name, &Runnable::name);
    if (tool != family.end()) return &*tool;
  }
  return nullptr;
}

std::string no_such_tool(std::string_view name) {
  return fmt::format("There is no tool called {}.", name);
}

}  // namespace

json::Array assistant_tool_entries(db::Connection& db, std::string_view staff_id) {
  json::Array entries;
  for (auto& tool : assistant_tool_list()) {
    if (tool.permission) {
      const auto grants = assistant_grants(db, staff_id);
      if (!grants || !grants->contains(*tool.permission)) continue;
    }
    entries.emplace_back(json::Object{
        {"name", tool.name},
        {"title", tool.title},
        {"description", tool.description},
        {"inputSchema", std::move(tool.input_schema)},
        {"annotations",
         json::Object{{"readOnlyHint", true}, {"destructiveHint", false}, {"openWorldHint", false}}}});
  }
  return entries;
}

Tool<> check_assistant_permission(db::Connection& db, const Clock& clock, std::string_view staff_id,
                                  std::string_view name, const json::Value& arguments) {
  const auto catalogue = assistant_tool_list();
  const auto tool = std::ranges::find(catalogue, name, &ToolDescriptor::name);
  if (tool == catalogue.end()) return refuse(no_such_tool(name));
  if (!tool->permission) return call_assistant_tool(db, clock, name, arguments);
  const auto grants = TRY(readable(assistant_grants(db, staff_id)));
  if (!grants.contains(*tool->permission)) {
    return refuse(fmt::format(
        "The person this assistant acts as may not {}, so {} is not available to it. A venue manager can change "
        "that in Settings, People.",
        permission_id(*tool->permission), name));
  }
  return call_assistant_tool(db, clock, name, arguments, grants.contains(Permission::CustomersRead));
}

Tool<> call_assistant_tool(db::Connection& db, const Clock& clock, std::string_view name,
                           const json::Value& arguments, bool reads_customers) {
  const auto* tool = find_tool(name);
  if (!tool) return refuse(no_such_tool(name));
  return tool->run(
      Call{.db = db, .clock = clock, .arguments = arguments, .reads_customers = reads_customers});
}

}  // namespace tessaron::assistant
