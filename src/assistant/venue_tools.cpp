// The venue as an assistant reads it: its facts, its platforms' terms, its roster and its catalog.

#include "assistant/tool_call.h"

#include "config/catalog_document.h"
#include "config/settings.h"
#include "config/tax.h"
#include "config/venue_settings.h"
#include "json/json.h"
#include "queries/staff.h"

namespace tessaron::assistant {
namespace {

// A failed read and a value never set both give null, so one missing setting does not refuse the
// whole answer.
json::Value stored_or_null(db::Connection& db, std::string_view key) {
  const auto text = config::venue_config_value(db, key);
  return text && *text ? json::Value(**text) : json::Value();
}

// For settings whose stored text is itself JSON: the parsed document is embedded, so the assistant
// gets members rather than an escaped string. Text that does not parse gives null, just like a
// setting that is absent or could not be read.
json::Value document_or_null(db::Connection& db, std::string_view key) {
  const auto text = config::venue_config_value(db, key);
  if (!text || !*text) return nullptr;
  auto document = json::parse(**text);
  return document ? *std::move(document) : json::Value();
}

std::string utc_date(Instant time) {
  // `floor` rounds towards the earlier day, also before 1970, where a plain cast would round
  // towards zero. 2025-03-01 23:30 UTC gives "2025-03-01", padded to the same shape as a business
  // date.
  const std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(time)};
  return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(day.year()), static_cast<unsigned>(day.month()),
                     static_cast<unsigned>(day.day()));
}

// The business date and the currency are required, and failing to read either refuses the call;
// the name and the time zone may be null. There is no money block because no amounts are listed:
// the currency is itself one of the facts.
Tool<> venue_facts(const Call& call) {
  const auto business_date = TRY(today(call));
  const auto currency = TRY(readable(config::venue_currency(call.db)));
  return package_tool_answer(
      json::Object{{"says", "This venue, as it stands right now."}}, std::nullopt,
      json::Object{
          {"venueName", stored_or_null(call.db, settings::venue_name.key)},
          {"currency", currency.currency},
          {"minorUnitDigits", currency.digits},
          {"timeZone", stored_or_null(call.db, settings::venue_timezone.key)},
          {"businessDateToday", business_date},
          {"calendarDateToday", utc_date(call.clock.now())},
          {"says",
           "businessDateToday is the day this venue is trading under. A service that runs past midnight "
           "keeps the date it opened on, so it is not always the calendar date."}});
}

// The money block is built by hand from the venue's present currency. `assistant_money_block`
// looks up the currency of a range of dates, and these terms belong to no range.
Tool<> platform_terms_and_campaigns(const Call& call) {
  const auto currency = TRY(readable(config::venue_currency(call.db)));
  return package_tool_answer(
      json::Object{
          {"says",
           "The commission terms and campaigns this venue entered itself, as they stand now. Absent or "
           "null means none entered."}},
      json::Object{{"currency", currency.currency},
                   {"minorUnitDigits", currency.digits},
                   {"says", "perOrderMinor is a whole number of minor units in this currency."}},
      json::Object{{"commissionTerms", document_or_null(call.db, settings::intake_commission_terms.key)},
                   {"declaredCampaigns", document_or_null(call.db, settings::intake_campaigns.key)},
                   {"venueVatRateBp", document_or_null(call.db, settings::venue_vat_rate_bp.key)}});
}

Tool<> staff_list(const Call& call) {
  const auto staff = TRY(readable(queries::query_staff_list(call.db)));
  // Counts through the `active` member as a predicate; the roster is returned whole, with inactive
  // people included.
  const auto active = std::ranges::count_if(staff, &StaffView::active);
  return package_tool_answer(json::Object{{"rowCount", staff.size()},
                                          {"says", fmt::format("{} people on the roster, {} of them active.",
                                                               staff.size(), active)}},
                             std::nullopt, rows_of(staff));
}

// Works in two steps. Without a brand it lists the brands that have a catalog, with a hint to ask
// again; with one it returns that brand's document. A blank or non-text brand counts as none and
// gets the list.
Tool<> catalog(const Call& call) {
  const auto brand = read_tool_text(call, "brand");
  if (!brand) {
    const auto sizes = TRY(readable(config::catalog_cache_sizes(call.db)));
    return package_tool_answer(
        json::Object{
            {"rowCount", sizes.size()},
            {"says", fmt::format("{} brands have a catalog here. Ask again with one of these brand ids for "
                                 "its items.",
                                 sizes.size())}},
        std::nullopt, rows_of(sizes));
  }
  // Three failures are told apart from here on: a storage failure is refused with the general
  // sentence, a brand without a cached catalog is named as such, and a payload that is not JSON is
  // refused with the parser's message.
  const auto payload = TRY(readable(config::catalog_payload_of_brand(call.db, *brand)));
  if (!payload) return refuse(fmt::format("No catalog is cached for the brand {}.", json::quote(*brand)));
  auto document = json::parse(*payload);
  if (!document) {
    return refuse(fmt::format("this venue's catalog for {} could not be read: {}", json::quote(*brand),
                              document.error().message));
  }
  // `rows` is the stored document itself, not a list of rows, so the scope carries no `rowCount`.
  return package_tool_answer(
      json::Object{
          {"brand", *brand},
          {"says", fmt::format("The whole catalog document for brand {}. Prices in it are minor units, like "
                               "every other figure here.",
                               *brand)}},
      std::nullopt, *std::move(document));
}

// clang-format off
const Runnable tools[] = {
    {"venue_facts", venue_facts},
    {"platform_terms_and_campaigns", platform_terms_and_campaigns},
    {"staff_list", staff_list},
    {"catalog", catalog},
};
// clang-format on

}  // namespace

// The span points into a constant array of static storage, so it stays valid after the return. A
// tool added there also needs an entry of the same name in the catalogue, because
// `check_assistant_permission` looks there first.
std::span<const Runnable> venue_tools() {
  return tools;
}

}  // namespace tessaron::assistant
