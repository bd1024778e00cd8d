// The assistant endpoint: one protocol message per POST, read in one transaction that cannot write.

#include "assistant/server.h"
#include "json/json.h"
#include "lan/master/route.h"

namespace tessaron::lan {
namespace {

constexpr std::string_view server_version = "0.1.0";
constexpr std::array<std::string_view, 3> accepted_versions = {assistant_protocol_revision, "2025-03-26",
                                                               "2024-11-05"};

bool is_visible_text(std::string_view value) {
  return std::ranges::all_of(value, [](char byte) { return byte == '\t' || (byte >= ' ' && byte <= '~'); });
}

/// A version that cannot even be read as text is treated as none.
Answered<void> check_protocol_version(const net::Request& request) {
  const auto version = request.headers.find("mcp-protocol-version");
  if (version == request.headers.end() || !is_visible_text(version->second)) return {};
  if (std::ranges::find(accepted_versions, std::string_view(version->second)) != accepted_versions.end())
    return {};
  return std::unexpected(
      error_response(400, "UNSUPPORTED_PROTOCOL_VERSION",
                     fmt::format("this server speaks MCP {}", assistant_protocol_revision)));
}

Answered<> post_mcp(const Exchange& exchange) {
  TRY(refuse_browser_origin(exchange.request));
  TRY(check_protocol_version(exchange.request));
  auto message = json::from_text<Incoming>(exchange.request.body, json::UniqueKeys);
  if (!message) {
    return json_response(
        400, assistant::jsonrpc_response(nullptr, -32700,
                                         "could not parse the request: " + message.error().message));
  }
  auto& engine = exchange.hub.engine;
  // A reader of its own, beside the writer: the till never waits for an assistant, and the snapshot keeps
  // every figure of the message from one moment.
  auto answer = TRY(
      or_internal_error("assistant message",
                        engine.readers().read([&](db::Connection& db) -> Result<std::optional<json::Value>> {
                          const assistant::AssistantToolHost host{
                              .db = db, .clock = engine.clock(), .staff_id = exchange.agent_staff_id};
                          return assistant::handle_mcp_message(*std::move(message), host, server_version);
                        })));
  if (!answer) return net::Response{.status = 202};
  return json_response(200, *answer);
}

Answered<> get_mcp(const Exchange&) {
  return error_response(405, "NO_STREAM", "this server sends nothing unasked");
}

Answered<> delete_mcp(const Exchange&) {
  return error_response(405, "NO_SESSION", "this server keeps no session");
}

}  // namespace

Routes assistant_routes() {
  return {
      {"POST", assistant_endpoint_path, post_mcp, Admits::Assistants},
      {"GET", assistant_endpoint_path, get_mcp, Admits::Assistants},
      {"DELETE", assistant_endpoint_path, delete_mcp, Admits::Assistants},
  };
}

}  // namespace tessaron::lan
