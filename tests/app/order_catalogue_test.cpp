/*
 * Pins the signatures of the order, kitchen and display commands as plain text, one string for
 * each command with its argument names, argument types and answer. The list is handed to
 * expect_signatures, which the report catalogue test uses as well. Changing a command on purpose
 * means changing its line here and the screens that call it.
 */
#include <gtest/gtest.h>

#include "catalogue_signature.h"

/// The front end calls the order, kitchen and display commands by these names, with these argument keys,
/// and reads these answers. A rename here breaks a screen, so the catalogue is pinned as the screens use it.
namespace tessaron::app {
namespace {

TEST(OrderCatalogue, NamesArgumentsAndAnswersAreThoseTheScreensCall) {
  // An entry ends at its comma, not at the end of a line: neighbouring literals without a comma
  // join into one, as the two halves of search_orders do. A comma lost between two commands would
  // therefore merge them without a compile error. Answers marked plain name no CommandFailure, so
  // get_display_focus answers an optional string, while set_display_focus may fail.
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
      "list_live_external_orders() -> list of ExternalOrderView or CommandFailure",
      "get_external_order_of_local(localOrderId: string) -> optional ExternalOrderView or CommandFailure",
      "get_business_date() -> string or CommandFailure",
  };
  // The array is passed whole, so a new entry needs no count to be kept in step.
  expect_signatures(expected);
}

}  // namespace
}  // namespace tessaron::app
