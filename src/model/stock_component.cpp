/*
 * Turns stored stock components into their current form and back into the text of a column.
 */
#include "model/stock_component.h"

#include "base/money.h"
#include "json/json.h"

namespace tessaron {

Result<StampedStockComponent> StampedStockComponent::from(StampedStockComponentWire wire) {
  // A stored per_milli wins over per. Otherwise a per of 10 becomes 10000, and with neither
  // present the component takes one whole unit, 1000. A product that overflows is caught below.
  const auto per_milli = wire.per_milli ? wire.per_milli : checked_mul(wire.per.value_or(1), milli_per_whole);
  if (!per_milli) return invariant("`per` is too large to be a quantity");
  return StampedStockComponent{.unit = std::move(wire.unit), .per_milli = *per_milli};
}

std::vector<StampedStockComponent> parse_stock_components(std::string_view text) {
  using Components = std::vector<StampedStockComponent>;
  return json::from_text<Components>(text).value_or(Components{});
}

std::optional<std::string> stock_components_column(const std::vector<StampedStockComponent>& components) {
  if (components.empty()) return std::nullopt;
  return json::to_text(components);
}

}  // namespace tessaron
