#pragma once

#include "model/external_order_view.h"

/// What the delivery platforms offered, and what became of it.
namespace tessaron {

struct ExternalOfferCountRow {
  RECORD(ExternalOfferCountRow, "The offers of one business date that did not become a sale.");
  FIELD(std::string, platform);
  FIELD(std::string, brand, "Empty for offers whose lines each name their own.");
  FIELD(std::optional<std::string>, bridge_venue_id, "The listing that they came through.");
  FIELD(i64, rejected);
  FIELD(i64, cancelled, "Before or after they were accepted.");
};

struct PlatformItemRow {
  RECORD(PlatformItemRow, "One dish sold through one platform across a range of dates.");
  FIELD(std::string, platform);
  FIELD(std::string, brand);
  FIELD(std::string, catalog_item_id);
  FIELD(std::string, name, "The latest that it was sold under in the range, on any channel.");
  FIELD(i64, qty);
  FIELD(i64, qty_milli);
  FIELD(std::optional<std::string>, measure);
  FIELD(i64, gross_minor, "Before discounts.");
};

struct PlatformVatBand {
  RECORD(PlatformVatBand, "One VAT rate's gross on the local order of a platform sale.");
  FIELD(std::optional<i64>, vat_bp, "Null: the venue's own rate.");
  FIELD(i64, gross_minor);
};

struct PlatformMarkdownLine {
  RECORD(PlatformMarkdownLine, "A line that the platform priced below its own undiscounted price.");
  FIELD(i64, qty);
  FIELD(i64, unit_price_minor);
  FIELD(i64, unit_price_original_minor);
};

struct PlatformOrderRow {
  RECORD(PlatformOrderRow, "One offer, whether it was accepted, refused, cancelled or is still live.");
  FIELD(std::string, platform);
  FIELD(std::optional<std::string>, bridge_venue_id);
  FIELD(std::string, business_date, "That of its local order, else that of its arrival.");
  FIELD(i64, hour, "Of its arrival, on the venue's clock.");
  FIELD(bool, scheduled);
  FIELD(std::string, status);
  FIELD(std::optional<std::string>, end_reason);
  FIELD(std::optional<std::string>, last_synced_state);
  FIELD(std::optional<std::string>, local_order_id);
  FIELD(bool, is_sale);
  FIELD(i64, revenue_minor, "What the venue booked, never the platform's own total.");
  FIELD(std::optional<i64>, accept_seconds, "From arrival to acceptance.");
  FIELD(std::optional<i64>, ready_seconds, "From acceptance until it was first ready.");
  FIELD(std::optional<i64>, prep_time_minutes, "As promised.");
  FIELD(OrderKind, order_type);
  FIELD(std::optional<i64>, items_total_minor, "The platform's basket, as it was picked.");
  FIELD(std::optional<std::string>, currency, "Null: the venue's.");
  FIELD(ExternalOrderPromotionState, promotions);
  FIELD(std::vector<PlatformVatBand>, vat_bands, "Empty unless it is a sale.");
  FIELD(std::vector<PlatformMarkdownLine>, markdowns);
};

struct PlatformSlotRow {
  RECORD(PlatformSlotRow, "The offers that one listing brought in one hour. Only sales add to the amounts.");
  FIELD(std::string, platform);
  FIELD(std::optional<std::string>, bridge_venue_id);
  FIELD(std::string, business_date);
  FIELD(i64, hour);
  FIELD(i64, offers, "Sold or not.");
  FIELD(i64, sales);
  FIELD(i64, revenue_minor);
  FIELD(i64, basket_minor, "The platform's basket, or the revenue where it named none.");
  FIELD(i64, campaign_sales);
  FIELD(i64, campaign_discount_minor);
  FIELD(i64, venue_campaign_minor, "The venue's own share of that.");
  FIELD(i64, campaign_unknown_sales);
  FIELD(i64, campaign_not_reported_sales);
  FIELD(i64, markdown_minor);
};

struct PlatformEndingRow {
  RECORD(PlatformEndingRow, "How many offers ended in one way.");
  FIELD(std::string, platform);
  FIELD(std::string, status);
  FIELD(std::optional<std::string>, end_reason);
  FIELD(std::optional<std::string>, last_synced_state);
  FIELD(bool, had_local_order);
  FIELD(bool, is_sale);
  FIELD(i64, offers);
};

}  // namespace tessaron
