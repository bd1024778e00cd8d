// Packing a shop's platform order. A claim keeps two devices from packing the same bag.
#include "model/external_picking.h"

#include <algorithm>
#include <set>

#include "base/text.h"
#include "engine/core/limits.h"
#include "engine/external_order/external_lookup.h"

namespace tessaron::engine {
namespace {

// The common gate of claim, release and update. The status stays Accepted while the bag is packed
// and after it leaves, so the last synced state has to be tested as well. Once that state is ready
// or handed over, even a release is refused.
Result<ExternalOrderView> load_pickable_external_order(db::Connection& db, std::string_view id) {
  auto order = TRY(load_external_order(db, id));
  TRY(require_status(order, ExternalOrderStatus::Accepted));
  if (order.last_synced_state == ready_state || is_handed_over(order.last_synced_state)) {
    return illegal_state("the order is past picking");
  }
  return order;
}

// An order with no picking record and one whose record names no device both give nullopt, so
// callers treat them alike as unclaimed.
std::optional<std::string> claim_holder(const ExternalOrderView& order) {
  return order.picking ? order.picking->picker_device_id : std::nullopt;
}

// An unclaimed order passes, as does one claimed by the commanding device. A caller that needs a
// claim to exist must test for that itself, as release_external_pick does.
Result<> require_no_other_picker(const ExternalOrderView& order, const Command& command) {
  const auto holder = claim_holder(order);
  if (holder && holder != command.device_id) return illegal_state("being picked on device {}", *holder);
  return {};
}

/// Refuses a line that the order does not have.
Result<i64> ordered_qty(const ExternalOrderView& order, const std::string& line_id) {
  // Lines are matched by the platform's own line id, not by a local one. update_external_pick also
  // calls this just for its refusal and drops the quantity.
  const auto item = std::ranges::find(order.items, line_id, &ExternalItem::external_id);
  if (item == order.items.end()) return invariant("line {} is not on this order", line_id);
  return item->qty;
}

// Checks each count against the quantity ordered: for a line of 3, counts 0 to 3 pass and 4 is
// refused. Zero is a valid count. The weight is optional and is tested only when given.
Result<> check_packed(const ExternalOrderView& order, const std::vector<ExternalPickCount>& counts) {
  // The set holds views into the caller's counts, which outlive it, so no id is copied.
  std::set<std::string_view> named;
  for (const auto& packed : counts) {
    const auto& id = packed.external_id;
    const auto qty = TRY(ordered_qty(order, id));
    if (packed.count < 0 || packed.count > qty) return invariant("line {} packs 0..={} units", id, qty);
    if (packed.qty_milli && *packed.qty_milli < 1) return invariant("line {} weighs a positive amount", id);
    // Each count is checked on its own, so a repeated line could slip past the bound: with 3
    // ordered, two entries of 2 would each pass but add up to 4. Refusing the second entry keeps
    // one count per line.
    if (!named.insert(id).second) return invariant("line {} named twice", id);
  }
  return {};
}

// A replacement article keeps to the bounds that check_basket sets for received lines: qty from 1
// to max_line_qty and a price of zero or more. It must also have a sku and a name.
bool is_sellable(const ExternalPickReplacement& article) {
  return !is_blank(article.sku) && !is_blank(article.name) && article.qty >= 1 &&
         article.qty <= max_line_qty && article.unit_price_minor >= 0;
}

// Compares only with the bag's own list of unavailable lines and never looks at the order. That
// suffices because update_external_pick has already checked that each unavailable line is on the
// order, so this must run after that check.
Result<> check_replacements(const ExternalOrderPickUpdatePayload& bag) {
  std::set<std::string_view> replaced;
  for (const auto& replacement : bag.replacements) {
    const auto& id = replacement.for_external_id;
    if (std::ranges::count(bag.unavailable, id) == 0)
      return invariant("line {} is not marked unavailable", id);
    // One article at most stands in for a line; a second one for the same id refuses the whole
    // update.
    if (!replaced.insert(id).second) return invariant("line {} replaced twice", id);
    if (!is_sellable(replacement)) {
      return invariant("a replacement needs a sku, a name, a positive qty and a non-negative price");
    }
  }
  return {};
}

Result<Drafts> claim_external_pick(const Context& context, const Command& command) {
  const auto payload = TRY(decode<ExternalOrderPickClaimPayload>(command));
  const auto order = TRY(load_pickable_external_order(context.db, payload.external_order_id));
  // Tested before takeover is considered, so a device cannot take over from itself and no second
  // claim event is drafted for the same holder.
  if (claim_holder(order) == command.device_id) return illegal_state("this device already holds the claim");
  // A takeover skips the check for another holder, and the event then records whom it displaced.
  // On an unclaimed order the flag changes nothing, and took_over_device_id stays empty.
  if (!payload.takeover) TRY(require_no_other_picker(order, command));
  return drafts(order.local_order_id,
                ExternalOrderPickClaimedPayload{.external_order_id = order.id,
                                                .staff_id = command.staff_id,
                                                .device_id = command.device_id,
                                                .took_over_device_id = claim_holder(order)});
}

Result<Drafts> release_external_pick(const Context& context, const Command& command) {
  const auto payload = TRY(decode<ExternalOrderPickReleasePayload>(command));
  const auto order = TRY(load_pickable_external_order(context.db, payload.external_order_id));
  // require_no_other_picker lets an unclaimed order through, so without this test a release could
  // be recorded where there was no claim.
  if (!claim_holder(order)) return illegal_state("nobody holds the claim");
  TRY(require_no_other_picker(order, command));
  return drafts(order.local_order_id, ExternalOrderPickReleasedPayload{order.id, command.device_id});
}

/// Needs no claim, as long as no other device has one.
Result<Drafts> update_external_pick(const Context& context, const Command& command) {
  const auto bag = TRY(decode<ExternalOrderPickUpdatePayload>(command));
  const auto order = TRY(load_pickable_external_order(context.db, bag.external_order_id));
  TRY(require_no_other_picker(order, command));
  TRY(check_packed(order, bag.packed));
  // The quantity is ignored; the call is here to refuse ids that the order does not have.
  for (const auto& line_id : bag.unavailable) TRY(ordered_qty(order, line_id));
  TRY(check_replacements(bag));
  // Reached only when the entire bag has passed. One bad line refuses the update as a whole, so a
  // partly checked bag is never recorded.
  return drafts(order.local_order_id, ExternalOrderPickUpdatedPayload{.external_order_id = order.id,
                                                                      .staff_id = command.staff_id,
                                                                      .device_id = command.device_id,
                                                                      .packed = bag.packed,
                                                                      .unavailable = bag.unavailable,
                                                                      .replacements = bag.replacements});
}

}  // namespace

Routes external_picking_routes() {
  constexpr auto pickers = from::terminals | from::kitchen_screens | from::intake;
  return {route<ExternalOrderPickClaimPayload>(claim_external_pick, pickers),
          route<ExternalOrderPickReleasePayload>(release_external_pick, pickers),
          route<ExternalOrderPickUpdatePayload>(update_external_pick, pickers)};
}

}  // namespace tessaron::engine
