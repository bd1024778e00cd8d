#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "assistant/tools.h"
#include "base/log.h"
#include "json/json.h"
#include "queries/report_sql.h"

/// What every tool of an assistant shares: the call it is given, how it reads its arguments, and how it
/// answers. Each family of tools (the reports, the orders and the log, the venue) is a file of its own beside
/// this one, and `tools.cpp` finds a tool among them by its name.
namespace tessaron::assistant {

/// A sentence for the assistant that says why not.
inline std::unexpected<std::string> refuse(std::string sentence) {
  return std::unexpected(std::move(sentence));
}

/// What a storage failure is to the assistant, which is never told its cause.
inline constexpr std::string_view read_error_text = "this venue's records could not be read just now.";

/// A read as a tool answers it: a storage failure is logged, and refused with `read_error_text`.
template <class T>
Tool<T> readable(Result<T> read) {
  if (read) {
    if constexpr (std::is_void_v<T>) {
      return {};
    } else {
      return *std::move(read);
    }
  }
  log::error("agent tool query failed: {}", read.error().describe());
  return refuse(std::string(read_error_text));
}

/// What a tool was called with and when.
struct Call {
  db::Connection& db;
  const Clock& clock;
  const json::Value& arguments;
  bool reads_customers;  ///< The person may read the customers, and with them how to reach each.

  /// The member, when the arguments are an object that has it.
  const json::Value* member(std::string_view key) const { return arguments.find(key); }
};

using Runner = Tool<> (*)(const Call&);

/// A tool as a family holds it: its name in the catalogue, and what runs it.
struct Runnable {
  std::string_view name;
  Runner run;
};

/// Each family's tools.
std::span<const Runnable> report_tools();
std::span<const Runnable> order_tools();
std::span<const Runnable> venue_tools();

// Arguments.

/// The text of `key`, trimmed; an empty one is none.
std::optional<std::string> read_tool_text(const Call& call, std::string_view key);
/// A date that bounds a search at one end, when it is given.
Tool<std::optional<std::string>> read_tool_bound(const Call& call, std::string_view key);
/// The venue's business date now.
Tool<std::string> today(const Call& call);
/// `businessDate`, or today's.
Tool<std::string> read_tool_business_date(const Call& call);
/// While the venue trades, a range read has a cap, so that an assistant does not compete with the till.
Tool<void> clamp_assistant_date_range(const Call& call, const std::string& from, const std::string& to);
Tool<void> check_order(const std::string& from, const std::string& to);

struct Range {
  std::string from;
  std::string to;

  queries::DateRange dates() const { return {from, to}; }
};

/// `from` and `to`, both required, in order and within the cap.
Tool<Range> read_tool_date_range(const Call& call);
Tool<std::string> read_tool_order_id(const Call& call);
bool read_tool_flag(const Call& call, std::string_view key);
std::vector<std::string> read_tool_list(const Call& call, std::string_view key);
/// `limit`, `usual` when it is missing or no whole number, and between 1 and `cap`.
i64 read_tool_limit(const Call& call, i64 usual, i64 cap);

// Answers.

json::Value range_scope(const Range& range, std::size_t count, std::string_view what);
json::Value day_scope(const std::string& date, std::size_t count, std::string_view what);

/// The currency of every amount between the two dates, none when no order there has one. Amounts in two
/// currencies are never added up.
Tool<std::optional<json::Value>> assistant_money_block(const Call& call, std::string_view from,
                                                       std::string_view to);

json::Value package_tool_answer(json::Value scope, std::optional<json::Value> money, json::Value rows);

template <class Row>
json::Value rows_of(const std::vector<Row>& rows) {
  return json::to_value(rows);
}

}  // namespace tessaron::assistant
