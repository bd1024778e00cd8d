/*
 * Pins the signatures of the reporting, event log, register and daily close commands as text and
 * hands them to expect_signatures, as the order catalogue test does for its own commands. It
 * covers names and types, not values; what several of the register reads answer on an empty venue
 * is checked in the RegisterReads test.
 */
#include <gtest/gtest.h>

#include "catalogue_signature.h"

/// The reports, the event log, the register book and the daily close are read by these names, with these
/// argument keys, and answer these records. A rename here breaks a screen or the back-office push.
namespace tessaron::app {
namespace {

TEST(ReportCatalogue, NamesArgumentsAndAnswersAreThoseTheScreensCall) {
  // Long signatures are split across literals that join into one entry, so the space at the end of
  // a piece belongs to the text: "optional " followed by "string" has to read "optional string".
  // Optional arguments are part of what is pinned: the reports over a range require from and to,
  // while event_log and event_type_counts let both be left out. Those two share their filters
  // except for types, which only event_log takes.
  constexpr std::string_view expected[] = {
      "event_log(from: optional string, to: optional string, types: list of string, actorStaffId: optional "
      "string, query: optional string, readerStaffId: optional string) -> EventSearchResult or CommandFailure",
      "event_type_counts(from: optional string, to: optional string, actorStaffId: optional string, query: "
      "optional string, readerStaffId: optional string) -> list of EventTypeCount or CommandFailure",
      "get_day_summary(businessDate: optional string) -> DaySummaryView or CommandFailure",
      "get_external_offer_counts(businessDate: optional string) -> list of ExternalOfferCountRow or "
      "CommandFailure",
      "report_range_days(from: string, to: string) -> list of ReportDayRow or CommandFailure",
      "report_money_stamps(from: string, to: string) -> list of MoneyStampRow or CommandFailure",
      "report_item_sales(from: string, to: string) -> list of ReportItemRow or CommandFailure",
      "report_staff_sales(from: string, to: string) -> list of ReportStaffRow or CommandFailure",
      "report_platform_orders(from: string, to: string) -> list of PlatformOrderRow or CommandFailure",
      "report_platform_items(from: string, to: string) -> list of PlatformItemRow or CommandFailure",
      "report_hourly(businessDate: optional string) -> list of ReportHourRow or CommandFailure",
      "report_payment_mix(from: string, to: string) -> list of ReportPaymentRow or CommandFailure",
      "report_service_times(from: string, to: string) -> list of ServiceTimeRow or CommandFailure",
      "report_table_turns(from: string, to: string) -> list of TableTurnRow or CommandFailure",
      "report_occupancy(businessDate: optional string) -> list of OccupancyRow or CommandFailure",
      "report_range_revenue(from: string, to: string) -> list of ReportRevenueRow or CommandFailure",
      "report_item_history(from: string, to: string, brand: string, catalogItemId: string) -> list of "
      "ReportItemDayRow or CommandFailure",
      "register_history(limit: optional i32, date: optional string) -> list of RegisterSessionRow or "
      "CommandFailure",
      "get_register_session(sessionId: string) -> optional RegisterView or CommandFailure",
      "get_register() -> optional RegisterView or CommandFailure",
      "trading_dates_after(date: string) -> list of string or CommandFailure",
      "dates_settled_late(sessionId: string) -> list of string or CommandFailure",
      "get_daily_close(businessDate: optional string) -> DailyCloseView or CommandFailure",
      "close_queue_put(businessDate: string, payload: string) -> unit or CommandFailure",
      "close_queue_list() -> list of CloseQueueRow or CommandFailure",
      "close_queue_record_attempt(businessDate: string, revision: i64, outcome: string, detail: optional "
      "string) -> bool or CommandFailure",
  };
  // A command whose answer or argument changes needs its entry above changed in the same step,
  // together with whatever reads it.
  expect_signatures(expected);
}

}  // namespace
}  // namespace tessaron::app
