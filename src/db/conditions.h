#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "db/value.h"

namespace tessaron::db {

/// The conditions of a filtered query, joined with AND, and the values they bind in the order they came:
///
///     Conditions where;
///     if (filter.status) where.add("status = ?", *filter.status);
///     const auto limit = where.bind(page.limit);
///     db.select<Row>(fmt::format("FROM rows WHERE {} LIMIT ?{}", where.sql(), limit), where.values);
struct Conditions {
  std::vector<std::string> terms;
  Values values;

  /// Adds a condition whose every `?` stands for `value`.
  void add(std::string_view condition, Value value);
  /// Adds a condition that binds nothing.
  void add(std::string_view condition);
  /// Binds a value that the query names by its number, and answers the number.
  std::size_t bind(Value value);
  /// The conditions joined with AND, or TRUE when there are none.
  std::string sql() const;
};

}  // namespace tessaron::db
