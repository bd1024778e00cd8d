#pragma once

#include <algorithm>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "base/types.h"

/// How what was taken off an order as a whole falls to each of its lines: every report that counts sales line
/// by line, or item by item, takes each line's share off it, so that they agree with those that count whole
/// orders.
namespace tessaron::projection {

/// Spreads a discount on a whole order over the net amounts of its lines, taking no more than they come to.
/// The units that rounding leaves over go to the largest remainders, and among equals to the earlier line.
std::vector<i64> spread_order_discount(i64 discount_minor, std::span<const i64> nets_minor);

/// Gathers the sold lines of the orders that had something taken off as a whole, in whatever order they come,
/// and then gives each its share, spread over its order's lines as they were entered. A line keeps, as
/// `Place`, where its share is to go.
template <class Place>
class OrderDiscountShares {
 public:
  /// A sold line, after its own discounts, of an order that had `order_discount_minor` taken off as a whole.
  /// One of an order that had nothing taken off is no part of it.
  void add(std::string_view order_id, i64 order_discount_minor, std::string_view created_at,
           std::string_view line_id, i64 net_minor, Place place) {
    if (order_discount_minor == 0) return;
    auto found = orders_.find(order_id);
    if (found == orders_.end()) found = orders_.try_emplace(std::string(order_id)).first;
    found->second.discount_minor = order_discount_minor;
    found->second.lines.push_back(
        {std::string(created_at), std::string(line_id), net_minor, std::move(place)});
  }

  /// Calls `give(place, share_minor)` for each line whose share is not 0, and forgets them all.
  void give_out(const auto& give) {
    for (auto& [order_id, order] : orders_) {
      std::ranges::sort(order.lines, {}, [](const Line& line) { return std::tie(line.created_at, line.id); });
      std::vector<i64> nets;
      nets.reserve(order.lines.size());
      for (const auto& line : order.lines) nets.push_back(line.net_minor);
      const auto shares = spread_order_discount(order.discount_minor, nets);
      for (std::size_t index = 0; index < shares.size(); ++index)
        if (shares[index] != 0) give(order.lines[index].place, shares[index]);
    }
    orders_.clear();
  }

 private:
  struct Line {
    std::string created_at;
    std::string id;
    i64 net_minor = 0;
    Place place;
  };

  struct Order {
    i64 discount_minor = 0;
    std::vector<Line> lines;
  };

  std::map<std::string, Order, std::less<>> orders_;
};

}  // namespace tessaron::projection
