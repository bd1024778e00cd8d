/*
 * Reads and checks the arguments of a tool call, and builds the scope, money and rows that its
 * answer is made of. Readers return plain values where a missing or odd argument has a harmless
 * default, and a `Tool` where it must be refused; `TRY` passes the first refusal straight up to
 * the caller. Dates stay text throughout and are turned into calendar days just to measure a
 * range. Range reads go through shape, order and cap in that sequence, since the later checks lean
 * on the earlier ones.
 */
#include "assistant/tool_call.h"

#include "base/calendar.h"
#include "base/text.h"
#include "config/settings.h"
#include "config/venue_settings.h"
#include "json/json.h"
#include "projection/drawer.h"
#include "queries/business_date.h"
#include "queries/sales_report.h"

namespace tessaron::assistant {
namespace {

// Quoted as JSON, so that blanks or control characters in the rejected text can be seen.
std::string shape_refusal(std::string_view key, std::string_view text) {
  return fmt::format("{} must be a business date shaped YYYY-MM-DD; got {}.", key, json::quote(text));
}

// Checks the shape alone: "2025-1-5" is refused, while "2025-02-30" passes. The fixed width with
// leading zeros is what lets `check_order` compare dates as text.
Tool<std::string> parse_tool_date(std::string text, std::string_view key) {
  const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  bool shaped = text.size() == 10;
  for (std::size_t i = 0; shaped && i < text.size(); ++i) {
    shaped = (i == 4 || i == 7) ? text[i] == '-' : is_digit(text[i]);
  }
  if (!shaped) return refuse(shape_refusal(key, text));
  return text;
}

// Falls back to 92 days when the setting yields no value, so a range read keeps a cap either way.
i64 max_range_days(db::Connection& db) {
  constexpr i64 usual = 92;
  const auto days = config::read(db, settings::agent_max_range_days_in_service);
  return days ? *days : usual;
}

}  // namespace

// A missing key, a value that is not text and a text of blanks all give nothing, so callers cannot
// tell them apart: a numeric `from` is reported as "from is required."
std::optional<std::string> read_tool_text(const Call& call, std::string_view key) {
  const auto* value = call.member(key);
  if (!value || !value->string()) return std::nullopt;
  auto text = trim(*value->string());
  if (text.empty()) return std::nullopt;
  return text;
}

// An absent bound is a success holding nothing, which leaves that end open; a misshapen one is a
// refusal.
Tool<std::optional<std::string>> read_tool_bound(const Call& call, std::string_view key) {
  auto text = read_tool_text(call, key);
  if (!text) return std::nullopt;
  return TRY(parse_tool_date(*std::move(text), key));
}

Tool<std::string> today(const Call& call) {
  const auto rule = TRY(readable(queries::business_date_rule(call.db)));
  return queries::business_date_at(rule, call.clock.now());
}

// Today stands in only when no text was given. A misshapen date is refused, so that the answer is
// not quietly about another day.
Tool<std::string> read_tool_business_date(const Call& call) {
  if (auto given = read_tool_text(call, "businessDate"))
    return parse_tool_date(*std::move(given), "businessDate");
  return today(call);
}

Tool<void> clamp_assistant_date_range(const Call& call, const std::string& from, const std::string& to) {
  // With no session open the function ends here, before the cap is read or the dates are measured.
  const auto session = TRY(readable(projection::query_open_register_session(call.db)));
  if (!session) return {};
  const auto cap = max_range_days(call.db);
  // A date on no calendar cannot be measured, and would otherwise let any range through.
  const auto first = parse_date(from);
  if (!first) return refuse(shape_refusal("from", from));
  const auto last = parse_date(to);
  if (!last) return refuse(shape_refusal("to", to));
  // The difference is one less than the days covered, as both ends count. With a cap of 92,
  // 2025-01-01 to 2025-04-02 differs by 91 and passes; 2025-04-03 differs by 92 and is refused as
  // 93 days. Hence `<` here and `days + 1` in the message.
  const auto days = *last - *first;
  if (days < cap) return {};
  return refuse(fmt::format(
      "That range covers {} days and a register session is open. While the venue is trading, a read here is "
      "capped at {} days so it does not compete with the till. Ask for a narrower range, or ask again after the "
      "close.",
      days + 1, cap));
}

// Compares text, which matches calendar order only for dates that `parse_tool_date` has let
// through. Equal dates pass as a range of one day.
Tool<void> check_order(const std::string& from, const std::string& to) {
  if (from > to) return refuse(fmt::format("from ({}) is after to ({}).", from, to));
  return {};
}

Tool<Range> read_tool_date_range(const Call& call) {
  auto from = read_tool_text(call, "from");
  if (!from) return refuse("from is required.");
  auto from_date = TRY(parse_tool_date(*std::move(from), "from"));
  auto to = read_tool_text(call, "to");
  if (!to) return refuse("to is required.");
  auto to_date = TRY(parse_tool_date(*std::move(to), "to"));
  TRY(check_order(from_date, to_date));
  TRY(clamp_assistant_date_range(call, from_date, to_date));
  return Range{std::move(from_date), std::move(to_date)};
}

Tool<std::string> read_tool_order_id(const Call& call) {
  auto id = read_tool_text(call, "orderId");
  if (!id) return refuse("orderId is required.");
  return *std::move(id);
}

bool read_tool_flag(const Call& call, std::string_view key) {
  const auto* value = call.member(key);
  return value && value->boolean().value_or(false);
}

// Elements that are not text are skipped, and the rest are kept as given, neither trimmed nor
// checked for being empty. A missing key and a value that is no array both give an empty list.
std::vector<std::string> read_tool_list(const Call& call, std::string_view key) {
  std::vector<std::string> texts;
  const auto* value = call.member(key);
  if (!value || !value->array()) return texts;
  for (const auto& element : *value->array()) {
    if (const auto* text = element.string()) texts.push_back(*text);
  }
  return texts;
}

// With `usual` 50 and `cap` 200, a limit of 0 becomes 1, 1000 becomes 200, and the text "20" is
// ignored for 50. `usual` is clamped too. `cap` must be at least 1, because `std::clamp` is
// undefined when its bounds are reversed.
i64 read_tool_limit(const Call& call, i64 usual, i64 cap) {
  i64 limit = usual;
  if (const auto* value = call.member("limit")) {
    if (value->kind() == json::Value::Kind::Negative || value->kind() == json::Value::Kind::Unsigned) {
      if (const auto whole = value->integer()) limit = *whole;
    }
  }
  return std::clamp<i64>(limit, 1, cap);
}

// `what` is a phrase that follows the number: 3 and "orders" read "3 orders, between business
// dates …".
json::Value range_scope(const Range& range, std::size_t count, std::string_view what) {
  return json::Object{{"from", range.from},
                      {"to", range.to},
                      {"basis", "business date, inclusive at both ends"},
                      {"rowCount", count},
                      {"says", fmt::format("{} {}, between business dates {} and {} inclusive.", count, what,
                                           range.from, range.to)}};
}

json::Value day_scope(const std::string& date, std::size_t count, std::string_view what) {
  return json::Object{{"businessDate", date},
                      {"rowCount", count},
                      {"says", fmt::format("{} {} on business date {}.", count, what, date)}};
}

Tool<std::optional<json::Value>> assistant_money_block(const Call& call, std::string_view from,
                                                       std::string_view to) {
  auto stamps = TRY(readable(queries::money_stamps_in_range(call.db, {from, to})));
  // Stamps without a currency must go first: they would count as a second currency, and the code
  // below dereferences the field.
  std::erase_if(stamps, [](const MoneyStampRow& stamp) { return !stamp.currency; });
  if (stamps.empty()) return std::nullopt;
  if (stamps.size() > 1) {
    std::vector<std::string> codes;
    for (const auto& stamp : stamps) codes.push_back(*stamp.currency);
    // Sorted so that the sentence does not depend on the order of the rows read.
    std::ranges::sort(codes);
    return refuse(fmt::format(
        "These days are in {} currencies ({}) \u2014 totals are not summed across a currency change. Each day's "
        "own figures stand. Ask for one currency's days at a time.",
        codes.size(), join(codes, ", ")));
  }
  return json::Value(
      json::Object{{"currency", *stamps.front().currency},
                   {"minorUnitDigits", stamps.front().currency_digits},
                   {"says", "Every amount below is a whole number of minor units in this currency."}});
}

// Without money the key is left out rather than set to null. `rows` need not be an array;
// `venue_facts` passes an object.
json::Value package_tool_answer(json::Value scope, std::optional<json::Value> money, json::Value rows) {
  json::Object answer{{"scope", std::move(scope)}, {"rows", std::move(rows)}};
  if (money) answer.emplace("money", *std::move(money));
  return answer;
}

}  // namespace tessaron::assistant
