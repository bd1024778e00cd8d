/*
 * Sums the rows of `platform_orders_report` into slots by hour and into counts by ending. Both
 * reports feed a `Groups`, which finds or creates the row for a key, add the offer to that row,
 * and finally sort the rows. Amounts that a platform claims are added with saturation.
 */
#include "queries/platform_summary.h"

#include <algorithm>
#include <map>

#include "base/money.h"

namespace tessaron::queries {
namespace {

/// Rows in the order in which their keys first came up. A key holds the leading fields of its row.
template <class Row, class... Fields>
class Groups {
 public:
  // The fields open the row by aggregate initialisation, so their order must match the row's
  // leading members. The reference holds only until the next call, since a new row may move the
  // vector.
  Row& row_for(const Fields&... fields) {
    const auto [place, is_new] = places_.try_emplace({fields...}, rows_.size());
    if (is_new) rows_.push_back({fields...});
    return rows_[place->second];
  }

  // Callable only on an expiring object, because it moves the rows out. Rows with equal keys stay
  // in the order of first appearance.
  std::vector<Row> sorted_by(auto key_of) && {
    std::ranges::stable_sort(rows_, {}, key_of);
    return std::move(rows_);
  }

 private:
  std::map<std::tuple<Fields...>, std::size_t> places_;
  std::vector<Row> rows_;
};

using MaybeText = std::optional<std::string>;

/// A platform's own figures are as it sent them, however absurd.
void add_claimed(i64& total_minor, i128 amount_minor) {
  // The amount is cut to 64 bits first, so the 128-bit sum cannot overflow, and then the sum is
  // cut as well.
  total_minor = saturate(i128{total_minor} + saturate(amount_minor));
}

void add_campaigns(PlatformSlotRow& slot, const ExternalOrderPromotionState& promotions) {
  const auto* campaigns = std::get_if<std::vector<ExternalOrderPromotion>>(&promotions);
  // Without a list, index 0 means not reported and any other alternative means unknown.
  if (!campaigns) {
    const bool reported = promotions.index() != 0;
    ++(reported ? slot.campaign_unknown_sales : slot.campaign_not_reported_sales);
    return;
  }
  if (!campaigns->empty()) ++slot.campaign_sales;
  for (const auto& campaign : *campaigns) {
    add_claimed(slot.campaign_discount_minor, campaign.discount_minor.value_or(0));
    add_claimed(slot.venue_campaign_minor, campaign.venue_sponsored_minor.value_or(0));
  }
}

void add_sale(PlatformSlotRow& slot, const PlatformOrderRow& sale) {
  ++slot.sales;
  slot.revenue_minor += sale.revenue_minor;
  add_claimed(slot.basket_minor, sale.items_total_minor.value_or(sale.revenue_minor));
  // Widening before the subtraction keeps the price difference from overflowing 64 bits. Two units
  // cut from 500 to 450 add 100.
  for (const auto& line : sale.markdowns) {
    add_claimed(slot.markdown_minor,
                line.qty * (i128{line.unit_price_original_minor} - line.unit_price_minor));
  }
  add_campaigns(slot, sale.promotions);
}

}  // namespace

Result<std::vector<PlatformSlotRow>> platform_hours_report(db::Connection& db, DateRange range) {
  const auto offers = TRY(platform_orders_report(db, range));
  Groups<PlatformSlotRow, std::string, MaybeText, std::string, i64> slots;
  for (const auto& offer : offers) {
    auto& slot = slots.row_for(offer.platform, offer.bridge_venue_id, offer.business_date, offer.hour);
    ++slot.offers;
    if (offer.is_sale) add_sale(slot, offer);
  }
  return std::move(slots).sorted_by(
      [](const auto& slot) { return std::tie(slot.business_date, slot.hour, slot.platform); });
}

Result<std::vector<PlatformEndingRow>> platform_endings_report(db::Connection& db, DateRange range) {
  const auto offers = TRY(platform_orders_report(db, range));
  Groups<PlatformEndingRow, std::string, std::string, MaybeText, MaybeText, bool, bool> endings;
  for (const auto& offer : offers) {
    auto& ending = endings.row_for(offer.platform, offer.status, offer.end_reason, offer.last_synced_state,
                                   offer.local_order_id.has_value(), offer.is_sale);
    ++ending.offers;
  }
  // Negating the count puts the most frequent ending first within its platform.
  return std::move(endings).sorted_by([](const auto& row) { return std::pair(row.platform, -row.offers); });
}

}  // namespace tessaron::queries
