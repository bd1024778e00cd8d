/*
 * Builds a filter's SQL text alongside its values, tying each value-taking condition to its value
 * by number.
 */
#include "db/conditions.h"

#include <fmt/format.h>

#include "base/text.h"

namespace tessaron::db {

void Conditions::add(std::string_view condition, Value value) {
  const auto number = bind(std::move(value));
  terms.push_back(replace_all(condition, "?", fmt::format("?{}", number)));
}

void Conditions::add(std::string_view condition) {
  terms.emplace_back(condition);
}

std::size_t Conditions::bind(Value value) {
  values.push_back(std::move(value));
  // SQLite numbers parameters from 1, so the size after the push is the new value's number: the
  // third gets `?3`.
  return values.size();
}

std::string Conditions::sql() const {
  return terms.empty() ? "TRUE" : join(terms, " AND ");
}

}  // namespace tessaron::db
