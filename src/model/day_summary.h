#pragma once

#include "json/record.h"

/// One business date, as the reports show it.
namespace tessaron {

struct RevenueRow {
  RECORD(RevenueRow);
  FIELD(std::string, brand);
  // Text, not a Channel: the reports take an order's channel as its column holds it.
  FIELD(std::string, channel);
  FIELD(i64, gross_minor);
};

struct DayChargeRow {
  RECORD(DayChargeRow, "One charge on one channel. A charge belongs to the order, so it has no brand.");
  FIELD(std::string, charge_id);
  FIELD(std::string, label);
  // Text, not a Channel: the reports take an order's channel as its column holds it.
  FIELD(std::string, channel);
  FIELD(i64, amount_minor);
};

struct ItemSalesRow {
  RECORD(ItemSalesRow);
  FIELD(std::string, brand);
  FIELD(std::string, catalog_item_id);
  FIELD(std::string, name);
  FIELD(std::optional<std::string>, daypart);
  FIELD(i64, qty);
  FIELD(i64, gross_minor);
};

/// What came off the bills of a business date: discounts, lines given away and lines voided. The day summary,
/// the daily close and each day of a range's report hold it, flattened.
struct Reductions {
  RECORD(Reductions);
  FIELD(i64, discounts_minor);
  FIELD(i64, comps_minor);
  FIELD(i64, voids_minor);
};

struct DaySummaryView {
  RECORD(DaySummaryView, "A business date as it stands now. What goes into the books is the daily close.");
  FIELD(std::string, business_date);
  FIELD(i64, orders_opened);
  FIELD(i64, orders_closed);
  FIELD(i64, orders_voided);
  FIELD(i64, orders_written_off, "Never to be paid: neither open, closed nor voided.");
  FIELD(std::vector<RevenueRow>, revenue);
  FIELD(Reductions, reductions, flatten);
  FIELD(i64, rounding_minor, "Cash rounding: what reconciles the payment mix with the revenue.");
  FIELD(i64, settled_late_minor, "The date's payments that went into a later day's drawer.");
  FIELD(i64, unsettled_minor, "What the open orders still owe. An overpaid one lowers it.");
  FIELD(i64, write_offs_minor, "Billed, delivered and never to be paid; neither a comp nor a void.");
  FIELD(std::vector<DayChargeRow>, charges, "By the channel they were taken on.");
  FIELD(std::vector<ItemSalesRow>, item_sales);
  FIELD(i64, exempt_order_count, defaulted, "Closed orders that were exempt from VAT.");
  FIELD(i64, exempt_gross_minor, defaulted);
};

}  // namespace tessaron
