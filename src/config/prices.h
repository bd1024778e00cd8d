#pragma once

#include "base/clock.h"
#include "db/connection.h"
#include "model/price_settings.h"

/// The same catalog at other prices: dayparts, price lists and the rules that bind a list to an order.
namespace tessaron::config {

/// The first daypart whose window holds a wall-clock time, given as "HH:MM".
std::optional<std::string> daypart_at(const std::vector<Daypart>& dayparts, std::string_view time);

/// The daypart of an instant in the venue's time zone.
Result<std::optional<std::string>> current_daypart(db::Connection& db, Instant now);

/// An order's circumstances, under their wire names.
struct PricingContext {
  std::string order_type{};
  std::string channel{};
  std::optional<std::string> daypart{};
  std::optional<std::string> customer_kind{};
  std::optional<std::string> customer_group{};
};

/// Null for no list. Shared, because a list may price thousands of items.
using SharedPriceList = std::shared_ptr<const PriceList>;

Result<SharedPriceList> price_lists_config(db::Connection& db, std::string_view list_id);

/// The list that the first matching rule names, unless it is gone or is in a foreign currency.
Result<SharedPriceList> bound_price_list(db::Connection& db, const PricingContext& context);

/// An item's price under a list (null for none): the list's own price, else the adjusted catalog price.
i64 listed_price(const PriceList* list, const std::string& item_id, i64 price_minor);

/// An option's price change under a list. It follows the adjustment, unless the list prices the item itself.
i64 listed_price_delta(const PriceList* list, const std::string& item_id, i64 delta_minor);

/// Whether the venue has a customer group of this id.
Result<bool> customer_groups_config(db::Connection& db, std::string_view group_id);

}  // namespace tessaron::config
