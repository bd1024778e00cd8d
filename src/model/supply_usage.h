#pragma once

#include "json/record.h"

/// What a venue used over some business dates. Counts only: the rates are the front end's arithmetic.
namespace tessaron {

/// One catalog item's selling in the window.
struct SupplyItemUse {
  RECORD(SupplyItemUse);
  FIELD(std::string, brand);
  FIELD(std::string, catalog_item_id);
  FIELD(i64, pieces, "A line sold by measure counts once.");
  FIELD(i64, to_go_pieces);
};

/// A live stock unit: the shelf now, and what selling alone took off it.
struct SupplyStockUse {
  RECORD(SupplyStockUse);
  FIELD(std::string, stock_unit_id);
  FIELD(std::optional<std::string>, catalog_item_id);
  FIELD(std::optional<std::string>, name);
  FIELD(std::optional<std::string>, unit);
  FIELD(std::optional<i64>, on_hand_milli, "Null when never counted, which allows no days of cover.");
  FIELD(i64, reserved_milli);
  FIELD(i64, sold_milli);
};

/// Of orders that were closed or written off.
struct SupplyUsageView {
  RECORD(SupplyUsageView);
  FIELD(std::string, from_date, "The window that was asked for, both ends included.");
  FIELD(std::string, to_date);
  FIELD(std::optional<std::string>, first_trading_date,
        "Ever, so that a young venue's rates are not diluted.");
  FIELD(i64, orders);
  FIELD(i64, take_away_orders);
  FIELD(i64, dine_in_orders);
  FIELD(i64, covers, "The guests of the dine-in orders.");
  FIELD(i64, dine_in_without_covers, "While this is above zero, `covers` is a floor and not a count.");
  FIELD(i64, to_go_pieces, "Pieces packed to go.");
  FIELD(i64, receipts_printed, "Originals and copies. Kitchen tickets are not recorded.");
  FIELD(std::vector<SupplyItemUse>, items);
  FIELD(std::vector<SupplyStockUse>, stock);
};

}  // namespace tessaron
