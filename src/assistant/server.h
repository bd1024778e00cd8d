#pragma once

#include "assistant/tools.h"
#include "model/assistant.h"

/// The assistant protocol over JSON-RPC 2.0: one message in, one answer or none out. It knows nothing of
/// HTTP, and keeps nothing from one message to the next.
namespace tessaron::assistant {

/// The name this server gives itself when an assistant connects.
inline constexpr std::string_view server_name = "tessaron-pos";

/// An answer's document is refused past this size, well above a large brand's whole catalog, so that no
/// read makes the master hold an answer without end.
inline constexpr std::size_t max_answer_bytes = 8 << 20;

/// Whose permissions a message is served with, and the one read-only transaction it reads in.
struct AssistantToolHost {
  db::Connection& db;
  const Clock& clock;
  std::string staff_id;

  json::Array list_tools() const { return assistant_tool_entries(db, staff_id); }
  Tool<> call_tool(std::string_view name, const json::Value& arguments) const {
    return check_assistant_permission(db, clock, staff_id, name, arguments);
  }
};

/// Never fails: a fault of the message is an error answer, or nothing for a notification.
std::optional<json::Value> handle_mcp_message(Incoming request, const AssistantToolHost& host,
                                              std::string_view server_version);

json::Value jsonrpc_response(json::Value id, json::Value result);
json::Value jsonrpc_response(json::Value id, i64 code, std::string message);

/// The result of a call that answered, and of one that was refused.
json::Value mcp_tool_call_result(json::Value answer);
json::Value mcp_tool_call_refusal(std::string refusal);

}  // namespace tessaron::assistant
