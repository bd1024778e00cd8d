#pragma once

#include <string_view>

#include "base/result.h"
#include "db/connection.h"
#include "model/order_list.h"

/// Lists of orders. A row is computed whole by its list's one statement.
namespace tessaron::queries {

/// Newest first. A split parent is left out for its children, and so are the children of an undone split.
Result<std::vector<OrderListRow>> orders_of_business_date(db::Connection& db, std::string_view business_date,
                                                          bool open_only);

/// The orders that one split produced, given their parent or any of them. Empty for any other order.
Result<std::vector<OrderListRow>> split_family(db::Connection& db, std::string_view order_id);

inline constexpr i64 order_search_limit = 500;

struct OrderSearch {
  /// Inclusive dates. An order falls on its business date and on the calendar day that it was opened.
  std::optional<std::string> from{};
  std::optional<std::string> to{};
  bool open_only = false;
  /// Part of an order or receipt number, table, tab, customer name or id, in any case.
  /// "%" stands for any text and "_" for any character.
  std::optional<std::string> query{};
  std::optional<std::string> customer_id{};
  i64 limit = order_search_limit;
};

/// It may read every order there is, so keep it off the till's connection.
Result<OrderSearchResult> search_orders_in_period(db::Connection& db, const OrderSearch& search);

}  // namespace tessaron::queries
