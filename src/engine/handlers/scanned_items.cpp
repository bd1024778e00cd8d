/*
 * Puts a ticket from another system on an open order, one item-added draft per ticket line. The
 * ticket as a whole is checked first: its origin, its size, whether it is already there and the
 * age it calls for. Facts about the order are then read once and stamped on every line, while
 * line_of builds the part that depends on the item. The drafts are returned together at the end,
 * so an error on any line leaves none of them.
 */
#include "model/scanned_items.h"

#include <algorithm>

#include "base/ids.h"
#include "base/money.h"
#include "base/text.h"
#include "config/prices.h"
#include "engine/core/approvals.h"
#include "engine/core/guards.h"
#include "engine/core/handler.h"
#include "engine/order/line_arithmetic.h"
#include "model/line.h"

namespace tessaron::engine {
namespace {

// Counts the ticket's entries, not its units: one line with a quantity of 50 counts once.
constexpr std::size_t max_ticket_lines = 1000;

/// Only the log knows which ticket a line came from. Once all its lines were removed, it may come again.
Result<> require_new_ticket(db::Connection& db, const std::string& order_id, const std::string& reference) {
  // Finds the events that added lines with this reference, and joins them to the order items that
  // still exist. An event whose item is gone has no match, which is what lets a removed ticket
  // return.
  const bool is_on_order = TRY(db.exists(R"sql(
    SELECT 1 FROM order_events e CROSS JOIN order_items oi ON oi.id = json_extract(e.payload, '$.orderItemId')
     WHERE e.order_id = ?1 AND e.type = ?3 AND json_extract(e.payload, '$.externalRef') = ?2)sql",
                                         order_id, reference, ItemAddedPayload::type));
  if (is_on_order) return invariant("ticket {} is already on this order", reference);
  return {};
}

Result<> require_age_checked(db::Connection& db, const OrderAddExternalItemsPayload& ticket) {
  // The strictest item decides for the whole ticket. Items with no limit, one of 16 and one of 18
  // need an order verified for 18; an order verified for 16 is refused. An item without a limit
  // counts as 0, so a ticket of such items passes on an order never checked.
  i64 minimum_age = 0;
  for (const auto& item : ticket.items) minimum_age = std::max(minimum_age, item.minimum_age.value_or(0));

  const auto verified_age =
      TRY(db.one<i64>("SELECT COALESCE(age_verified_min, 0) FROM orders WHERE id = ?1", ticket.order_id));
  if (verified_age < minimum_age) return invariant("this ticket needs an age check for {}+", minimum_age);
  return {};
}

/// The part of a line that the item itself decides.
Result<ItemAddedPayload> line_of(const ExternalItemInput& item, const std::string& src) {
  const auto sku = trim(item.sku);
  const auto name = trim(item.name);
  if (sku.empty() || name.empty()) return invariant("every line needs a sku and a name");
  if (item.qty < 1) return invariant("{}: qty must be positive", sku);
  if (item.unit_price_minor < 0) return invariant("{}: price must be non-negative", sku);
  // Refuses a price times quantity that does not fit before any total is worked out from it.
  if (!checked_mul(item.unit_price_minor, item.qty)) return refuse_line_total_overflow();
  const auto qty_milli = TRY(normalize_line_qty(false, item.qty, std::nullopt));
  const auto total_minor = TRY(line_total_minor(item.unit_price_minor, 0, qty_milli, 1));

  // The catalog id is built from source and sku: src "shop" with sku "A1" gives "ext:shop:A1". An
  // item without translations gets a JSON object holding its name under "en".
  return ItemAddedPayload{
      .order_item_id = new_id(),
      .catalog_item_id = fmt::format("ext:{}:{}", src, sku),
      .name = name,
      .name_i18n = item.name_i18n.value_or(json::Value(json::Object{{"en", name}}).dump()),
      .qty = item.qty,
      .unit_price_minor = item.unit_price_minor,
      .line_total_minor = total_minor,
      .note = item.note,
      .vat_bp = item.vat_bp,
      .prep_area = non_blank(item.prep_area),
  };
}

/// Adds the lines of a ticket from outside the catalog, at the ticket's own prices: all of them or none.
Result<Drafts> add_external_items(const Context& context, const Command& command) {
  const auto ticket = TRY(admit_on_open_order<OrderAddExternalItemsPayload>(context, command));
  TRY(require_no_checks(context.db, ticket.order_id));
  if (is_blank(ticket.src) || is_blank(ticket.source) || is_blank(ticket.brand)) {
    return invariant("src, source and brand are required");
  }
  // Such a line would be charged but left out of every sales figure.
  if (trim(ticket.source) == share_line_source) return invariant("the source share is kept for split bills");
  if (ticket.items.empty()) return invariant("a ticket with no items adds nothing");
  // Each line is an event of its own, all appended at once.
  if (ticket.items.size() > max_ticket_lines) {
    return invariant("a ticket may carry at most {} lines", max_ticket_lines);
  }
  // A ticket without a reference has nothing to be recognised by, so it is not compared with
  // earlier ones.
  const auto reference = non_blank(ticket.reference);
  if (reference) TRY(require_new_ticket(context.db, ticket.order_id, *reference));
  TRY(require_age_checked(context.db, ticket));

  // Read once before the loop, so that all lines of a ticket share the same daypart, to-go flag
  // and exemption.
  const auto daypart = TRY(config::current_daypart(context.db, context.now));
  const bool to_go = TRY(order_leaves_premises(context.db, ticket.order_id));
  const bool vat_exempt = TRY(order_vat_exempt(context.db, ticket.order_id));

  Drafts events;
  for (const auto& item : ticket.items) {
    auto line = TRY(line_of(item, trim(ticket.src)));
    line.brand = trim(ticket.brand);
    line.source = trim(ticket.source);
    line.external_ref = reference;
    line.daypart = daypart;
    line.to_go = to_go;
    // Moves the rate aside before zeroing it: a line at 1900 ends with vat_bp 0 and vat_bp_natural
    // 1900. On an order that is not exempt, vat_bp_natural is left alone.
    if (vat_exempt) line.vat_bp_natural = std::exchange(line.vat_bp, 0);
    events.push_back(draft(ticket.order_id, line));
  }
  return events;
}

}  // namespace

Routes scanned_items_routes() {
  return {route<OrderAddExternalItemsPayload>(add_external_items)};
}

}  // namespace tessaron::engine
