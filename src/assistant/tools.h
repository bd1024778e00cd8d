#pragma once

#include "base/clock.h"
#include "db/connection.h"
#include "json/value.h"

/// What an assistant's tool call answers: a document that says what it covers, in which currency, and its
/// rows; or a sentence, written for the assistant, that says why not.
namespace tessaron::assistant {

template <class T = json::Value>
using Tool = std::expected<T, std::string>;

/// The tools that the person may use, as `tools/list` shows them, in catalogue order. A permission that
/// cannot be read leaves its tools out.
json::Array assistant_tool_entries(db::Connection& db, std::string_view staff_id);

/// Runs one call in the person's name, once the person holds what the tool needs. `db` is to be read-only:
/// nothing here writes.
Tool<> check_assistant_permission(db::Connection& db, const Clock& clock, std::string_view staff_id,
                                  std::string_view name, const json::Value& arguments);

/// Selects the tool by its name and runs it, whoever asks. Customers' contact details, ID numbers and birth
/// dates are left out unless `reads_customers`.
Tool<> call_assistant_tool(db::Connection& db, const Clock& clock, std::string_view name,
                           const json::Value& arguments, bool reads_customers = false);

}  // namespace tessaron::assistant
