/*
 * Pairs the requests that set up a stock unit with the events that record them: tracking it,
 * stopping, tracking it again, changing its settings and typing its cost. A request and its event
 * share the same naming or settings, laid flat among their own fields, so a setting added to the
 * shared struct reaches both. The events also name the staff member. From the start of tracking
 * onwards, stock_unit_id is what the other payloads use to name the unit.
 */
#pragma once

#include "model/inventory_line.h"
#include "model/stock_component.h"

/// Starting and stopping the tracking of a stock unit, its settings and its typed cost.
namespace tessaron {

// Carries no stock_unit_id, since the id is first stated by the event that answers it.
struct InventoryTrackPayload {
  static constexpr std::string_view type = "inventory.track";
  RECORD(InventoryTrackPayload, strict, sparse, "Names a catalog item, or else a unit of the venue's own.");
  FIELD(StockUnitNaming, naming, flatten);
};
WIRE_DOCS(InventoryTrackPayload, {"unit", "The unit of measure, in any letter case."});

struct InventoryTrackedPayload {
  static constexpr std::string_view type = "inventory.tracked";
  RECORD(InventoryTrackedPayload, sparse);
  FIELD(std::string, stock_unit_id);
  FIELD(StockUnitNaming, naming, flatten);
  FIELD(std::string, tracked_by_staff_id);
};

// Needs the id alone: the unit's row outlives the end of tracking, so its name and measure need
// not be sent again.
struct InventoryRetrackPayload {
  static constexpr std::string_view type = "inventory.retrack";
  RECORD(InventoryRetrackPayload, strict);
  FIELD(std::string, stock_unit_id);
};

struct InventoryRetrackedPayload {
  static constexpr std::string_view type = "inventory.retracked";
  RECORD(InventoryRetrackedPayload);
  FIELD(std::string, stock_unit_id);
  FIELD(std::string, retracked_by_staff_id);
};

struct InventoryUntrackPayload {
  static constexpr std::string_view type = "inventory.untrack";
  RECORD(InventoryUntrackPayload, strict);
  FIELD(std::string, stock_unit_id);
};

struct InventoryUntrackedPayload {
  static constexpr std::string_view type = "inventory.untracked";
  RECORD(InventoryUntrackedPayload);
  FIELD(std::string, stock_unit_id);
  FIELD(std::string, untracked_by_staff_id);
};

/// A stock unit's settings. What is absent stays as it is; an empty text, an empty list and 0 clear a
/// setting.
struct StockUnitSettings {
  RECORD(StockUnitSettings, sparse);
  FIELD(std::optional<std::string>, name);
  FIELD(std::optional<std::string>, unit);
  FIELD(std::optional<std::string>, location);
  // In thousandths of the unit's measure, like the other figures here: a pack of 12 pieces is
  // 12000.
  FIELD(std::optional<i64>, pack_milli);
  FIELD(std::optional<std::string>, pack_code);
  FIELD(std::optional<i64>, reorder_milli);
  FIELD(std::optional<i64>, par_milli);
  FIELD(std::optional<std::vector<StampedStockComponent>>, components);
  FIELD(std::optional<i64>, yield_milli);
  // Text, not a StockMode: the recipe's check refuses another mode in the venue's own words.
  FIELD(std::optional<std::string>, mode);

  // Tests whether the fields are present, not what they hold. An empty list, a yield of 0 and an
  // empty mode all count as touching the recipe, because each of them clears something.
  bool touches_recipe() const { return components || yield_milli || mode; }
  // An absent list leaves the recipe alone, while a present and empty one takes it away. An update
  // with just a yield_milli of 2000 therefore touches the recipe without removing it.
  bool removes_recipe() const { return components && components->empty(); }
};

struct InventoryUpdateUnitPayload {
  static constexpr std::string_view type = "inventory.update_unit";
  RECORD(InventoryUpdateUnitPayload, strict, sparse,
         "What is absent stays as it is. An empty text, an empty list and 0 clear a setting.");
  FIELD(std::string, stock_unit_id);
  FIELD(StockUnitSettings, settings, flatten);
};
// The keys are the names on the wire, in camel case, and they reach the fields that the payload
// takes in from StockUnitSettings.
WIRE_DOCS(InventoryUpdateUnitPayload, {"components", "What one batch takes."},
          {"yieldMilli", "What one batch makes."}, {"mode", "\"stocked\" or \"expanded\"."});

// Holds the settings in the form of the request, so an absent field means that it was not changed,
// not that it is empty. The event alone does not give a unit's full settings.
struct InventoryUnitUpdatedPayload {
  static constexpr std::string_view type = "inventory.unit_updated";
  RECORD(InventoryUnitUpdatedPayload, sparse);
  FIELD(std::string, stock_unit_id);
  FIELD(StockUnitSettings, settings, flatten);
  FIELD(std::string, updated_by_staff_id);
};

struct CostingSetUnitCostPayload {
  static constexpr std::string_view type = "costing.set_unit_cost";
  RECORD(CostingSetUnitCostPayload, strict);
  FIELD(std::string, stock_unit_id);
  // Per unit of measure, not per pack: flour counted in kg at 120 minor units a kilo is 120, even
  // if it comes in sacks of 25 kg. StockUnitView states costs in thousandths of this, so the same
  // cost reads 120000 there.
  FIELD(i64, unit_cost_minor, cost, "Of one whole unit of its measure.");
};

struct CostingUnitCostSetPayload {
  static constexpr std::string_view type = "costing.unit_cost_set";
  RECORD(CostingUnitCostSetPayload, cost);
  FIELD(std::string, stock_unit_id);
  FIELD(i64, unit_cost_minor, cost);
  FIELD(std::string, set_by_staff_id);
};

}  // namespace tessaron
