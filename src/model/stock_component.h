#pragma once

#include "base/result.h"
#include "json/record.h"

/// The link between something sold or made and the stock it takes.
namespace tessaron {

/// A component as it may be stored. Early stamps counted in whole units.
struct StampedStockComponentWire {
  RECORD(StampedStockComponentWire, sparse);
  FIELD(std::string, unit);
  FIELD(std::optional<i64>, per_milli);
  FIELD(std::optional<i64>, per, "Whole units; read only when `perMilli` is absent.");
};

struct StampedStockComponent {
  RECORD(StampedStockComponent, "What one sold item takes of one stock unit, as of the moment of sale.");
  FIELD(std::string, unit, "\"item:{brand}:{catalogItemId}\" or \"unit:{uuid}\".");
  FIELD(i64, per_milli, "10000 for a ten-pack of singles, 150 for 0.15 kg of flour.");

  using ReadAs = StampedStockComponentWire;
  static Result<StampedStockComponent> from(StampedStockComponentWire wire);

  bool operator==(const StampedStockComponent&) const = default;
};

/// The components in a column. A text that does not read moves nothing.
std::vector<StampedStockComponent> parse_stock_components(std::string_view text);

/// What a line or a modifier stores: compact JSON, or NULL when it moves nothing.
std::optional<std::string> stock_components_column(const std::vector<StampedStockComponent>& components);

}  // namespace tessaron
