/*
 * Starts, stops and resumes the tracking of a stock unit, changes its settings and sets its cost
 * by hand. The handlers check the permission, hold the request against the stored unit and return
 * one event stamped with the staff member. A catalog unit's id is derived from brand and item, a
 * custom unit's is new under a fixed prefix, and update_unit relies on that prefix later to tell
 * the two apart.
 */
#include "model/stock_unit.h"

#include "base/ids.h"
#include "base/text.h"
#include "config/catalog_index.h"
#include "config/units.h"
#include "config/venue_settings.h"
#include "db/fill.h"
#include "engine/core/approvals.h"
#include "engine/stock/recipe_guards.h"
#include "engine/stock/stock_guards.h"
#include "engine/stock/stock_stamps.h"
#include "queries/purchasing.h"

namespace tessaron::engine {
namespace {

// Written by identify_unit and tested by update_unit. Ids that are already booked carry it, so
// with another text update_unit would no longer know those units as custom ones.
constexpr std::string_view custom_unit_prefix = "unit:";

Failure refuse_nameless_unit() {
  return invariant("a custom stock unit needs a name");
}

/// Empty for a blank text, which means no measure.
Result<std::string> canonical_measure(std::string_view typed) {
  // What is returned is the parsed measure and not the typed text, so that update_unit can compare
  // it with the stored one.
  const auto measure = config::parse_unit_of_measure(typed);
  if (!measure && !is_blank(typed)) return invariant("not a unit of measure this ledger knows");
  return std::string(measure.value_or(""));
}

// The id of a catalog unit follows from its brand and item, which lets track_unit find the unit if
// it is there already. A custom unit gets a new id each time, so two requests with the same name
// make two units.
Result<InventoryTrackedPayload> identify_unit(const StockUnitNaming& request) {
  if (request.brand && request.catalog_item_id) {
    return InventoryTrackedPayload{
        .stock_unit_id = catalog_unit_id(*request.brand, *request.catalog_item_id),
        .naming = {.brand = request.brand, .catalog_item_id = request.catalog_item_id, .name = request.name}};
  }
  // A request with both has returned above, so this catches one given without the other.
  if (request.brand || request.catalog_item_id)
    return invariant("a catalog unit needs both brand and item id");
  const auto name = non_blank(request.name);
  if (!name) return refuse_nameless_unit();
  return InventoryTrackedPayload{.stock_unit_id = std::string(custom_unit_prefix) + new_id(),
                                 .naming = {.name = name}};
}

/// Tracking an archived catalog unit brings it back as it was.
Result<Drafts> track_unit(const Context& context, const Command& command) {
  TRY(require_inventory_writer(context));
  const auto payload = TRY(decode<InventoryTrackPayload>(command));
  auto tracked = TRY(identify_unit(payload.naming));
  if (TRY(queries::stock_unit(context.db, tracked.stock_unit_id)).live) return invariant("already tracked");
  const auto measure = TRY(canonical_measure(payload.naming.unit.value_or("")));
  // Turns the empty text that stands for no measure back into an absent value.
  tracked.naming.unit = non_blank(measure);
  tracked.tracked_by_staff_id = command.staff_id;
  return drafts(no_order, tracked);
}

// Takes an id alone and works on archived units. A live unit and one that was never tracked are
// refused with different messages, so the order of the two checks matters less than having both.
Result<Drafts> retrack_unit(const Context& context, const Command& command) {
  TRY(require_inventory_writer(context));
  const auto payload = TRY(decode<InventoryRetrackPayload>(command));
  const auto unit = TRY(queries::stock_unit(context.db, payload.stock_unit_id));
  if (unit.live) return invariant("already tracked");
  if (!unit.archived) return invariant("not tracked");
  return drafts(no_order, InventoryRetrackedPayload{.stock_unit_id = payload.stock_unit_id,
                                                    .retracked_by_staff_id = command.staff_id});
}

Result<Drafts> untrack_unit(const Context& context, const Command& command) {
  TRY(require_inventory_writer(context));
  const auto payload = TRY(decode<InventoryUntrackPayload>(command));
  // Called for its refusal; the unit itself is not needed.
  TRY(require_tracked_unit(context.db, payload.stock_unit_id));
  if (TRY(queries::unit_has_open_purchase_order(context.db, payload.stock_unit_id))) {
    return invariant("an open purchase order depends on this unit — close it before archiving");
  }
  return drafts(no_order, InventoryUntrackedPayload{.stock_unit_id = payload.stock_unit_id,
                                                    .untracked_by_staff_id = command.staff_id});
}

/// The update as its event carries it.
Result<StockUnitSettings> normalised(const StockUnitSettings& request) {
  // A field that was not sent stays absent, which keeps it apart from one sent blank: a name of
  // spaces becomes an empty text, and update_unit can still see that it was sent.
  StockUnitSettings update{.pack_milli = request.pack_milli,
                           .reorder_milli = request.reorder_milli,
                           .par_milli = request.par_milli,
                           .components = request.components};
  if (request.name) update.name = trim(*request.name);
  if (request.unit) update.unit = TRY(canonical_measure(*request.unit));
  if (request.location) update.location = trim(*request.location);
  if (request.pack_code) update.pack_code = normalise_pack_code(*request.pack_code);
  // Beside an empty list these would leave the unit "expanded" into nothing.
  if (!request.removes_recipe()) {
    update.yield_milli = request.yield_milli;
    update.mode = request.mode;
  }
  return update;
}

// A value that was not given changes nothing, and an empty one equals one that is not stored.
// Nothing stored and "" given is no change; "kg" stored and "" given is one.
bool changes(const std::optional<std::string>& stored, const std::optional<std::string>& given) {
  return given && *given != stored.value_or("");
}

/// A pack's barcode has to name that pack and nothing else.
Result<> check_pack(db::Connection& db, const InventoryUnitUpdatedPayload& update) {
  if (update.settings.pack_milli.value_or(0) < 0) return invariant("a pack cannot hold less than nothing");
  const auto code = update.settings.pack_code.value_or("");
  if (code.empty()) return {};
  // The unit itself is left out, so sending its own code again goes through. Archived units are
  // left out too, which frees their codes for others.
  if (TRY(db.exists("SELECT 1 FROM stock_units WHERE pack_code = ?1 AND id != ?2 AND archived_at IS NULL",
                    code, update.stock_unit_id))) {
    return invariant("another stock unit's pack already carries that code");
  }
  const auto hit = TRY(config::lookup_catalog_barcode(db, code));
  // The empty alternative means that the catalog lookup found nothing. Anything else it can hold
  // counts as a clash.
  if (std::holds_alternative<std::monostate>(hit)) return {};
  return invariant("that code already names a product in the catalog");
}

/// A level of 0 is one that is not set.
Result<> check_levels(const queries::StockUnit& unit, const StockUnitSettings& update) {
  // An update that touches neither level is let through, whatever is stored.
  if (!update.reorder_milli && !update.par_milli) return {};
  // A level that was not sent is filled in from the stored unit, so the pair is judged as it will
  // stand. A reorder point of 8000 sent alone is refused when 5000 is stored as the level to order
  // up to, and passes when that level is 0.
  const auto reorder_milli = update.reorder_milli.value_or(unit.reorder_milli.value_or(0));
  const auto par_milli = update.par_milli.value_or(unit.par_milli.value_or(0));
  if (reorder_milli < 0 || par_milli < 0) return invariant("a reorder level cannot be negative");
  if (par_milli > 0 && par_milli < reorder_milli)
    return invariant("order up to must be at least the reorder point");
  return {};
}

// Asks whether a field was sent, not whether it differs from what is stored. A new setting has to
// be added here, or an update that carries nothing else is refused as empty.
bool is_empty(const StockUnitSettings& request) {
  return !(request.name || request.unit || request.location || request.pack_milli || request.pack_code ||
           request.reorder_milli || request.par_milli || request.touches_recipe());
}

Result<Drafts> update_unit(const Context& context, const Command& command) {
  auto& db = context.db;
  TRY(require_inventory_writer(context));
  const auto payload = TRY(decode<InventoryUpdateUnitPayload>(command));
  const auto unit = TRY(require_tracked_unit(db, payload.stock_unit_id));
  InventoryUnitUpdatedPayload update{.stock_unit_id = payload.stock_unit_id,
                                     .settings = TRY(normalised(payload.settings))};
  const auto& settings = update.settings;

  // The measure is compared in its canonical form. The mode is taken from the request, because
  // normalised drops it when the recipe is removed and the change would go unnoticed here.
  const bool changes_its_nature =
      changes(unit.measure, settings.unit) || changes(unit.mode, payload.settings.mode);
  if (changes_its_nature && TRY(queries::unit_has_open_purchase_order(db, update.stock_unit_id))) {
    return invariant(
        "an open purchase order depends on this unit — close it before changing the measure or production mode");
  }
  TRY(check_pack(db, update));
  TRY(check_levels(unit, settings));
  if (payload.settings.touches_recipe()) TRY(validate_recipe(db, unit, payload));
  if (is_empty(payload.settings)) return invariant("nothing to change");
  // True when a name was sent and trimmed down to nothing; an absent name does not equal an empty
  // text. A catalog unit may send a blank name.
  if (settings.name == "" && update.stock_unit_id.starts_with(custom_unit_prefix))
    return refuse_nameless_unit();

  update.updated_by_staff_id = command.staff_id;
  return drafts(no_order, update);
}

// Guarded by the costing permission and the venue's costing switch, not by the inventory writer
// check that the other handlers here begin with.
Result<Drafts> type_unit_cost(const Context& context, const Command& command) {
  TRY(require_permission(context, Permission::CostingWrite));
  if (!TRY(config::read(context.db, settings::costing_enabled))) {
    return invariant("costing is switched off for this venue");
  }
  const auto payload = TRY(decode<CostingSetUnitCostPayload>(command));
  // The range is checked on the amount scaled up to milli, widened first so that the scaling
  // cannot overflow. The event keeps the unscaled amount.
  TRY(require_cost_in_range(i128{payload.unit_cost_minor} * milli_per_whole));
  TRY(require_tracked_unit(context.db, payload.stock_unit_id));
  auto set = db::fill<CostingUnitCostSetPayload>(payload);  // stock_unit_id, unit_cost_minor
  set.set_by_staff_id = command.staff_id;
  return drafts(no_order, set);
}

}  // namespace

Routes stock_unit_routes() {
  return {
      route<InventoryTrackPayload>(track_unit),         route<InventoryRetrackPayload>(retrack_unit),
      route<InventoryUntrackPayload>(untrack_unit),     route<InventoryUpdateUnitPayload>(update_unit),
      route<CostingSetUnitCostPayload>(type_unit_cost),
  };
}

}  // namespace tessaron::engine
