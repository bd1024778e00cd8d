/*
 * Defines the rows of the reports on delivery platforms. PlatformOrderRow describes a single offer
 * and nests its VAT bands and markdown lines, while the slot, ending and count rows are tallies of
 * offers and PlatformItemRow sums up a dish. Money is in integer minor units, and optional fields
 * keep an unknown value apart from zero. No row computes or checks its own sums, so whoever fills
 * one has to keep its figures consistent.
 */
#pragma once

#include "model/external_order_view.h"

/// What the delivery platforms offered, and what became of it.
namespace tessaron {

struct ExternalOfferCountRow {
  RECORD(ExternalOfferCountRow, "The offers of one business date that did not become a sale.");
  FIELD(std::string, platform, "The platform they came from.");
  FIELD(std::string, brand, "The brand they booked to; empty for offers whose lines each name their own.");
  FIELD(std::optional<std::string>, bridge_venue_id, defaulted, "The listing that they came through.");
  FIELD(i64, rejected, "Refused here or automatically; none opened an order.");
  // Unlike a rejected offer, a cancelled one may have opened a local order first.
  FIELD(i64, cancelled, "Before or after they were accepted.");
};

struct PlatformItemRow {
  RECORD(PlatformItemRow, "One dish sold through one platform across a range of dates.");
  FIELD(std::string, platform, "The platform it sold through.");
  FIELD(std::string, brand, "The brand the lines booked to.");
  // An unlinked line with the platform id 42 shows as ext:42, so test for the prefix before
  // looking the id up in the catalog.
  FIELD(std::string, catalog_item_id,
        "\"ext:\" and the platform's line id for a line never linked to the catalog.");
  FIELD(std::string, name, "The latest that it was sold under in the range, on any platform.");
  FIELD(i64, qty, "A weighed sale counts as one.");
  // Three pieces give a qty of 3 and a qty_milli of 3000. Two weighed sales give a qty of 2
  // whatever they weighed, so neither figure can be derived from the other without knowing how the
  // item was sold.
  FIELD(i64, qty_milli, "`qty` × 1000 for an item sold by the piece.");
  // It follows the latest line alone; if an item was sold both by weight and by the piece in the
  // range, it does not describe every sale in the sums.
  FIELD(std::optional<std::string>, measure, "That of the latest line; null when that was a piece.");
  FIELD(i64, gross_minor, "Before discounts.");
};

struct PlatformVatBand {
  RECORD(PlatformVatBand, "One VAT rate's gross on the local order of a platform sale.");
  // In basis points, so 1800 is 18 %. Null differs from 0, which is a stated rate of zero.
  FIELD(std::optional<i64>, vat_bp, "Null: the venue's own rate.");
  FIELD(i64, gross_minor, "The line totals at that rate.");
};

struct PlatformMarkdownLine {
  RECORD(PlatformMarkdownLine, "A line that the platform priced below its own undiscounted price.");
  FIELD(i64, qty, "The line's quantity.");
  FIELD(i64, unit_price_minor, "What it sold at, per unit.");
  // The reduction is therefore positive: two units at 800 with an original of 1000 were marked
  // down by 2 × (1000 − 800) = 400.
  FIELD(i64, unit_price_original_minor, "The platform's price before its reduction; always higher.");
};

struct PlatformOrderRow {
  RECORD(PlatformOrderRow, "One offer, whether it was accepted, refused, cancelled or is still live.");
  FIELD(std::string, platform, "The platform it came from.");
  FIELD(std::optional<std::string>, bridge_venue_id,
        "Null on offers received before listings were recorded.");
  // Date and hour can come from different moments: the date follows the local order where there is
  // one, the hour the arrival.
  FIELD(std::string, business_date, "That of its local order, else that of its arrival.");
  FIELD(i64, hour, "Of its arrival, on the venue's clock.");
  FIELD(bool, scheduled, "Placed for a later time.");
  FIELD(ExternalOrderStatus, status, "The intake's own: pending, accepted, rejected or cancelled.");
  FIELD(std::optional<std::string>, end_reason, "Null while it lives and when it ended well.");
  FIELD(std::optional<std::string>, last_synced_state, "The platform's own state, as last synchronised.");
  FIELD(std::optional<std::string>, local_order_id, "Null when none was opened.");
  // Use this and not the status to decide what counts as sold: an accepted offer whose order was
  // later voided is no sale.
  FIELD(bool, is_sale, "Not voided and not a split parent: a cancel after acceptance is none.");
  FIELD(i64, revenue_minor, "What the venue booked, never the platform's own total.");
  FIELD(std::optional<i64>, accept_seconds, "From arrival to acceptance.");
  // This span starts where accept_seconds ends. Arrival at 12:00:00, acceptance at 12:00:40 and
  // readiness at 12:15:40 give 40 and 900.
  FIELD(std::optional<i64>, ready_seconds, "From acceptance until it was first ready.");
  FIELD(std::optional<i64>, prep_time_minutes, "As promised.");
  FIELD(OrderKind, order_type, "As the offer arrived.");
  FIELD(std::optional<i64>, items_total_minor, "The platform's basket, as it was picked.");
  FIELD(std::optional<std::string>, currency, "Null: the venue's.");
  FIELD(ExternalOrderPromotionState, promotions, "What the platform reported about campaigns.");
  FIELD(std::vector<PlatformVatBand>, vat_bands,
        "The live lines by stamped rate; empty unless it is a sale.");
  FIELD(std::vector<PlatformMarkdownLine>, markdowns, "The lines priced below a stated original.");
};

// Platform, listing, date and hour together identify a row, and a null listing is a group of its
// own.
struct PlatformSlotRow {
  RECORD(PlatformSlotRow,
         "The offers of one platform and listing that arrived in one hour of one business date.");
  FIELD(std::string, platform);
  FIELD(std::optional<std::string>, bridge_venue_id, "The listing they came through.");
  FIELD(std::string, business_date);
  FIELD(i64, hour, "Of their arrival, on the venue's clock.");
  FIELD(i64, offers, "Every offer, sold or not.");
  FIELD(i64, sales);
  FIELD(i64, revenue_minor, "What the venue booked of the sales.");
  // One sale with an item total of 2000 and one without, booked at 1500, add up to 3500.
  FIELD(i64, basket_minor, "The platform's item total of the sales, or what was booked where it gave none.");
  FIELD(i64, campaign_sales, "Sales on which the platform reported at least one campaign.");
  FIELD(i64, campaign_discount_minor);
  // A share of the campaign discount, not an addition to it; summing the two would count the
  // venue's part twice.
  FIELD(i64, venue_campaign_minor, "The venue's own share of those campaigns.");
  // Kept out of campaign_sales so that not knowing is not read as no campaign. Of 10 sales with 4
  // in campaigns, 1 unknown and 2 not reported, 3 remain that are known to have had none.
  FIELD(i64, campaign_unknown_sales, "Sales on which the platform could not say.");
  FIELD(i64, campaign_not_reported_sales, "Sales from a platform that reports no campaigns at all.");
  FIELD(i64, markdown_minor, "Reductions the platform priced in without saying who paid for them.");
};

// Every field but offers is part of the key: two rejected offers with different reasons fall into
// different rows.
struct PlatformEndingRow {
  RECORD(PlatformEndingRow, "How many offers of one platform share one way of ending.");
  FIELD(std::string, platform);
  FIELD(ExternalOrderStatus, status);
  FIELD(std::optional<std::string>, end_reason);
  FIELD(std::optional<std::string>, last_synced_state);
  FIELD(bool, had_local_order);
  FIELD(bool, is_sale);
  FIELD(i64, offers);
};

}  // namespace tessaron
