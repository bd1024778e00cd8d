/*
 * Finds the prices that an order is sold at. `current_daypart` turns an instant into the venue's
 * wall-clock time and names the daypart that holds it. `bound_price_list` sets the order's context
 * against the venue's rules and answers the list that the first match names. `listed_price` and
 * `listed_price_delta` then apply that list to catalog amounts; a null list leaves them as they
 * are. Settings are only read here, never written.
 */
#include "config/prices.h"

#include <algorithm>

#include "base/log.h"
#include "base/money.h"
#include "config/time_zone.h"
#include "config/venue_settings.h"

namespace tessaron::config {
namespace {

/// Times compare as text, which for "HH:MM" is their order in the day.
bool holds(const Daypart& daypart, std::string_view time) {
  // The start belongs to the window and the end does not, so dayparts that meet at 17:00 never
  // both hold 17:00.
  const bool has_begun = time >= daypart.start;
  const bool is_not_over = time < daypart.end;
  const bool runs_past_midnight = daypart.start > daypart.end;
  // From 22:00 to 02:00, 23:00 holds because it has begun and 01:00 because it is not over, while
  // 12:00 is neither. A window whose start equals its end holds no time at all.
  return runs_past_midnight ? has_begun || is_not_over : has_begun && is_not_over;
}

bool matches(const PricingWhen& when, const PricingContext& order) {
  // A rule without conditions is one that someone has not finished, not one for every order.
  if (when == PricingWhen()) return false;
  // A condition left out is met by whatever the order has. One that is set needs an equal value,
  // so a rule for a customer group passes over an order without a group.
  const auto meets = [](const auto& condition, const auto& value) {
    return !condition || condition == value;
  };
  return meets(when.customer_kind, order.customer_kind) && meets(when.customer_group, order.customer_group) &&
         meets(when.order_type, order.order_type) && meets(when.channel, order.channel) &&
         meets(when.daypart, order.daypart);
}

/// Rounded half up and never below zero.
i64 adjusted(i64 amount_minor, const PriceList& list) {
  if (list.adjust_bp.value_or(0) == 0) return amount_minor;
  // The product is taken in 128 bits, since an `i64` could overflow before the division. With
  // 10,000 basis points to the whole, -1,000 on 995 gives 8,955,000, and adding half a whole
  // before dividing makes 895.5 come out as 896.
  const i128 scaled = (i128{bp_per_whole} + *list.adjust_bp) * amount_minor;
  return std::max<i64>(0, saturate((scaled + bp_per_whole / 2) / bp_per_whole));
}

}  // namespace

std::optional<std::string> daypart_at(const std::vector<Daypart>& dayparts, std::string_view time) {
  // Where windows overlap, the order of the stored list decides.
  for (const auto& daypart : dayparts) {
    if (holds(daypart, time)) return daypart.id;
  }
  return std::nullopt;
}

Result<std::optional<std::string>> current_daypart(db::Connection& db, Instant now) {
  const auto dayparts = TRY(read_shared(db, settings::dayparts));
  // Dayparts that are unset or do not read give no daypart, and the time zone is then not asked
  // for.
  if (!dayparts) return std::nullopt;
  return daypart_at(*dayparts, TRY(venue_zone(db)).format(now, "%H:%M"));
}

Result<SharedPriceList> price_lists_config(db::Connection& db, std::string_view list_id) {
  const auto document = TRY(read_shared(db, settings::price_lists));
  if (!document) return nullptr;
  const auto list = std::ranges::find(document->lists, list_id, &PriceList::id);
  if (list == document->lists.end()) return nullptr;
  // Points at one list but shares ownership of the whole document, so the list stays valid after a
  // newer document has replaced this one in the reader's cache.
  return SharedPriceList(document, &*list);
}

Result<SharedPriceList> bound_price_list(db::Connection& db, const PricingContext& context) {
  const auto rules = TRY(read(db, settings::pricing_bindings)).rules;
  // The first match is final. When its list turns out to be unusable below, later rules are not
  // tried and the order has no list.
  const auto rule =
      std::ranges::find_if(rules, [&](const auto& rule) { return matches(rule.when, context); });
  if (rule == rules.end()) return nullptr;

  const auto list = TRY(price_lists_config(db, rule->price_list_id));
  if (!list) {
    log::warn("pricing.bindings names price list {}, which the venue no longer has", rule->price_list_id);
    return nullptr;
  }
  // A list that states no currency is taken to fit the venue's.
  if (list->currency && list->currency != TRY(read(db, settings::venue_currency))) {
    log::warn("pricing.bindings names a {}-currency list at the till; ignored", *list->currency);
    return nullptr;
  }
  return list;
}

i64 listed_price(const PriceList* list, const std::string& item_id, i64 price_minor) {
  if (!list) return price_minor;
  const auto own_price = list->prices.find(item_id);
  // The list's own price is final; its adjustment applies only to items that it does not price.
  return own_price == list->prices.end() ? adjusted(price_minor, *list) : own_price->second;
}

i64 listed_price_delta(const PriceList* list, const std::string& item_id, i64 delta_minor) {
  // Under a list of +1,000 basis points a change of 200 becomes 220, but stays 200 when the list
  // prices the item itself.
  return !list || list->prices.contains(item_id) ? delta_minor : adjusted(delta_minor, *list);
}

Result<bool> customer_groups_config(db::Connection& db, std::string_view group_id) {
  const auto groups = TRY(read(db, settings::customer_groups)).groups;
  return std::ranges::find(groups, group_id, &CustomerGroup::id) != groups.end();
}

}  // namespace tessaron::config
