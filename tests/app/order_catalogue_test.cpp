#include <gtest/gtest.h>

#include <fmt/ranges.h>

#include "app/command.h"

/// The front end calls the order, kitchen and display commands by these names, with these argument keys,
/// and reads these answers. A rename here breaks a screen, so the catalogue is pinned as the screens use it.
namespace tessaron::app {
namespace {

std::string spelled(const json::Type& type) {
  switch (type.kind) {
    case json::Type::Kind::Unit: return "unit";
    case json::Type::Kind::Boolean: return "bool";
    case json::Type::Kind::Real: return "f64";
    case json::Type::Kind::String: return "string";
    case json::Type::Kind::Any: return "JSON";
    case json::Type::Kind::Optional: return "optional " + spelled(type.element());
    case json::Type::Kind::List: return "list of " + spelled(type.element());
    default: return std::string(type.name);
  }
}

/// "name(key: type, …) -> result", where a plain result is one that comes without the answer union.
std::string signature(const NamedCommand& command) {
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

TEST(OrderCatalogue, NamesArgumentsAndAnswersAreThoseTheScreensCall) {
  constexpr std::string_view expected[] = {
      "submit_command(command: Command) -> SubmitOutcome or CommandFailure",
      "get_order(orderId: string) -> optional OrderView or CommandFailure",
      "order_checks(orderId: string) -> list of CheckView or CommandFailure",
      "even_split_preview(orderId: string, ways: i64) -> list of i64 or CommandFailure",
      "sibling_orders(orderId: string) -> list of OrderListRow or CommandFailure",
      "get_order_events(orderId: string) -> list of OrderEventView or CommandFailure",
      "get_order_tickets(orderId: string) -> list of OrderTicketView or CommandFailure",
      "get_external_order(externalOrderId: string) -> optional ExternalOrderView or CommandFailure",
      "list_orders(businessDate: optional string, openOnly: bool) -> list of OrderListRow or CommandFailure",
      "search_orders(from: optional string, to: optional string, openOnly: bool, query: optional string, "
      "customerId: optional string) -> OrderSearchResult or CommandFailure",
      "open_orders_summary() -> OpenOrdersSummary or CommandFailure",
      "open_orders_at_close() -> list of OpenOrderRow or CommandFailure",
      "get_kds_tickets(station: optional string, includeServed: bool) -> list of KdsTicketView or "
      "CommandFailure",
      "list_events(afterSeq: i64) -> list of Event or CommandFailure",
      "set_display_focus(orderId: optional string) -> DisplayFocus or CommandFailure",
      "get_display_focus(deviceId: string) -> plain optional string",
      "get_display_source_id() -> plain optional string",
      "report_display_showing(orderId: optional string, viewportW: optional f64, viewportH: optional f64) -> "
      "plain nothing",
      "list_display_showing() -> plain list of DisplayShowing",
      "set_display_scroll(top: f64) -> DisplayScroll or CommandFailure",
      "list_offline_orders() -> list of OfflineOrderView or CommandFailure",
      "discard_offline_order(localOrderId: string) -> unit or CommandFailure",
      "list_external_orders(includeHandled: bool) -> list of ExternalOrderView or CommandFailure",
      "get_business_date() -> string or CommandFailure",
  };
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

}  // namespace
}  // namespace tessaron::app
