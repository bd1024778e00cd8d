/// The cooks' work on a ticket. A kitchen display has nobody signed in, so none of it asks for a permission.
#include "model/kitchen.h"

#include <algorithm>

#include "base/ids.h"
#include "base/money.h"
#include "base/text.h"
#include "config/venue_settings.h"
#include "engine/core/handler.h"
#include "engine/order/editable_line.h"
#include "engine/order/line_arithmetic.h"
#include "model/line.h"
#include "queries/kitchen.h"

namespace tessaron::engine {
namespace {

/// Where a ticket, or one dish on it, stands on the board.
struct BoardState {
  RECORD(BoardState);
  // Drafts about a ticket are filed under this order, so loading the state also answers where the
  // event belongs.
  FIELD(std::string, order_id);
  // Kept as text, so that a state which is no TicketState still loads and the handlers can name it
  // in their refusal.
  FIELD(std::string, state);
  // When the present state began. It is null if the state is not one the query's CASE lists or if
  // its column is empty, and a revert is then refused.
  FIELD(std::optional<std::string>, since);
};

// Answers not_found for an unknown ticket, so callers need no check of their own.
Result<BoardState> load_ticket_state(db::Connection& db, const std::string& ticket_id) {
  // The CASE picks the one timestamp that belongs to the present status. A ticket in progress
  // answers started_at, whatever the other columns hold.
  const auto ticket = TRY(db.maybe<BoardState>(R"sql(
    SELECT order_id, status AS state,
           CASE status WHEN 'new' THEN fired_at WHEN 'in_progress' THEN started_at
                       WHEN 'ready' THEN ready_at WHEN 'served' THEN served_at END AS since
      FROM kds_tickets WHERE id = ?1)sql",
                                               ticket_id));
  if (!ticket) return not_found("ticket {} not found", ticket_id);
  return *ticket;
}

// The same answer for one dish. Both ids have to match, so a line that sits on another ticket is
// not found here.
Result<BoardState> load_ticket_item_state(db::Connection& db, const std::string& ticket_id,
                                          const std::string& line_id) {
  // For a dish that is still new the time comes from the ticket's fired_at, while the later states
  // have times of the dish's own.
  const auto dish = TRY(db.maybe<BoardState>(R"sql(
    SELECT t.order_id, dish.kitchen_state AS state,
           CASE dish.kitchen_state WHEN 'new' THEN t.fired_at WHEN 'in_progress' THEN dish.started_at
                                   WHEN 'ready' THEN dish.ready_at WHEN 'served' THEN dish.served_at END AS since
      FROM kds_ticket_items dish JOIN kds_tickets t ON t.id = dish.ticket_id
     WHERE dish.ticket_id = ?1 AND dish.order_item_id = ?2)sql",
                                             ticket_id, line_id));
  if (!dish) return not_found("item {} is not on ticket {}", line_id, ticket_id);
  return *dish;
}

/// A bump may skip states, but never stands still or goes back. `noun` names what is bumped.
Result<> require_forward(std::string_view noun, const BoardState& board, TicketState to) {
  const auto from = json::from_wire_name<TicketState>(board.state);
  if (!from) return illegal_state("{} is {}", noun, board.state);
  // The comparison rests on the order in which TicketState declares its values, so that order must
  // follow the kitchen's. From new to ready passes; from ready to ready or back to in_progress
  // does not.
  if (to <= *from) {
    return illegal_state("cannot bump {} → {} (forward transitions only)",
                         json::wire_name<TicketState>(*from), json::wire_name<TicketState>(to));
  }
  return {};
}

// Takes either a whole ticket or some of its dishes. The whole request becomes one event, so one
// dish that cannot move refuses the bump for all of them.
Result<Drafts> bump_ticket(const Context& context, const Command& command) {
  const auto payload = TRY(decode<TicketBumpPayload>(command));
  // Needed even when single dishes are named, because the event is filed under the ticket's order.
  const auto ticket = TRY(load_ticket_state(context.db, payload.ticket_id));
  if (payload.order_item_ids) {
    // An absent list means the whole ticket, while an empty one would bump nothing and is refused.
    if (payload.order_item_ids->empty()) return invariant("no dishes to bump");
    for (const auto& line_id : *payload.order_item_ids) {
      // Each dish is measured against its own state, which may differ from that of the ticket.
      const auto dish = TRY(load_ticket_item_state(context.db, payload.ticket_id, line_id));
      TRY(require_forward("item", dish, payload.to));
    }
  } else {
    // Without a list the ticket's own status decides, and the dishes are not looked at.
    TRY(require_forward("ticket", ticket, payload.to));
  }

  return drafts(ticket.order_id, TicketBumpedPayload{
                                     .ticket_id = payload.ticket_id,
                                     .to = payload.to,
                                     .bumped_by_staff_id = command.staff_id,
                                     .order_item_ids = payload.order_item_ids,
                                 });
}

Result<Drafts> bump_ticket_item(const Context& context, const Command& command) {
  const auto payload = TRY(decode<TicketBumpItemPayload>(command));
  const auto dish = TRY(load_ticket_item_state(context.db, payload.ticket_id, payload.order_item_id));
  TRY(require_forward("item", dish, payload.to));
  // The board's state of a dish does not tell whether its line was voided, so the order line
  // itself is asked before the event is drafted.
  const auto status =
      TRY(context.db.one<LineStatus>("SELECT status FROM order_items WHERE id = ?1", payload.order_item_id));
  if (status == LineStatus::Voided) return illegal_state("that line was voided");

  return drafts(dish.order_id, TicketItemBumpedPayload{
                                   .ticket_id = payload.ticket_id,
                                   .order_item_id = payload.order_item_id,
                                   .to = payload.to,
                                   .bumped_by_staff_id = command.staff_id,
                               });
}

/// The setting's older name counts while the newer one is unset.
Result<i64> bump_grace_seconds(db::Connection& db) {
  // This asks merely whether the newer setting is stored. The value itself is then taken from
  // config::read.
  if (TRY(config::stored_text(db, settings::bump_grace_seconds))) {
    return config::read(db, settings::bump_grace_seconds);
  }
  return config::read(db, settings::kds_bump_grace_seconds);
}

// The window runs from the moment the present state began, and its length is the venue's setting.
Result<> require_within_grace(const Context& context, const BoardState& board) {
  const auto grace_seconds = TRY(bump_grace_seconds(context.db));
  const auto since = parse_timestamp(board.since.value_or(""));
  // Without a time the window cannot be measured, and the step back is refused rather than let
  // through.
  if (!since) return illegal_state("ticket has no transition timestamp");

  const std::chrono::milliseconds elapsed = context.now - *since;
  // The product is taken in 128 bits, so a very large setting cannot overflow. The last
  // millisecond still counts: with a grace of 10 seconds, 10000 ms passes and 10001 ms is refused.
  if (elapsed.count() > i128{grace_seconds} * 1000) {
    return illegal_state("grace window of {}s has passed", grace_seconds);
  }
  return {};
}

/// Undoes a slip of the finger: one step back, and only moments after the step was taken.
Result<Drafts> revert_ticket(const Context& context, const Command& command) {
  const auto payload = TRY(decode<TicketRevertPayload>(command));
  // With a dish named, its own state and time decide. Otherwise those of the ticket do.
  const auto board = TRY(payload.order_item_id
                             ? load_ticket_item_state(context.db, payload.ticket_id, *payload.order_item_id)
                             : load_ticket_state(context.db, payload.ticket_id));
  const auto state = json::from_wire_name<TicketState>(board.state);
  if (!state) return illegal_state("ticket is {}", board.state);
  // Nothing comes before new. This refusal also keeps the subtraction below inside the
  // enumeration.
  if (state == TicketState::New) return illegal_state("ticket has not been bumped");
  TRY(require_within_grace(context, board));

  // The target is the value declared just before the present one, so TicketState has to stay
  // consecutive and in the kitchen's order. A ticket that was bumped from new straight to ready
  // goes back to in_progress, not to new.
  return drafts(board.order_id, TicketRevertedPayload{
                                    .ticket_id = payload.ticket_id,
                                    .order_item_id = payload.order_item_id,
                                    .to = static_cast<TicketState>(std::to_underlying(*state) - 1),
                                    .reverted_by_staff_id = command.staff_id,
                                });
}

/// The dishes that a call is about; none stands for the whole ticket.
using Dishes = std::optional<std::vector<std::string>>;

// Two lists overlap when they share an id: a, b and b, c do, while a and c do not. An absent list
// covers every dish and overlaps with anything. It is tested first, since the search reads through
// both optionals.
bool overlap(const Dishes& some, const Dishes& others) {
  return !some || !others || std::ranges::find_first_of(*some, *others) != some->end();
}

/// Calls the front. The call takes the place of earlier ones about any of the same dishes.
Result<Drafts> flag_ticket(const Context& context, const Command& command) {
  const auto payload = TRY(decode<TicketFlagPayload>(command));
  const auto ticket = TRY(load_ticket_state(context.db, payload.ticket_id));
  if (is_blank(payload.reason)) return invariant("a reason is required");
  if (payload.order_item_ids) {
    if (payload.order_item_ids->empty()) return invariant("no dishes to call about");
    for (const auto& line_id : *payload.order_item_ids) {
      // The state is not used. The call is made for its refusal of a line that is not on this
      // ticket.
      TRY(load_ticket_item_state(context.db, payload.ticket_id, line_id));
    }
  }

  std::vector<std::string> superseded;
  // An earlier call is superseded as a whole. If it was about dishes a and b and the new one names
  // b alone, the earlier call still goes. A new call about the whole ticket supersedes all that
  // stand on it.
  for (const auto& earlier : TRY(queries::ticket_flags(context.db, payload.ticket_id))) {
    if (overlap(earlier.order_item_ids, payload.order_item_ids)) superseded.push_back(earlier.id);
  }
  // One event both raises the new call and names those it replaces, so the two cannot come apart.
  return drafts(ticket.order_id, TicketFlaggedPayload{
                                     .flag_id = new_id(),
                                     .ticket_id = payload.ticket_id,
                                     .order_item_ids = payload.order_item_ids,
                                     .reason = trim(payload.reason),
                                     .flagged_by_staff_id = command.staff_id,
                                     .supersedes = superseded,
                                 });
}

Result<Drafts> clear_ticket_flag(const Context& context, const Command& command) {
  const auto payload = TRY(decode<TicketFlagClearPayload>(command));
  // The payload names just the call, so its row has to lead to the ticket. An id that was never
  // raised gets the same answer as one that is gone.
  const auto ticket_id =
      TRY(context.db.maybe<std::string>("SELECT ticket_id FROM ticket_flags WHERE id = ?1", payload.flag_id));
  if (!ticket_id) return illegal_state("that call is no longer raised");
  // Loaded for the order id, under which the event is filed.
  const auto ticket = TRY(load_ticket_state(context.db, *ticket_id));

  return drafts(ticket.order_id, TicketFlagClearedPayload{
                                     .flag_id = payload.flag_id,
                                     .ticket_id = *ticket_id,
                                     .cleared_by_staff_id = command.staff_id,
                                 });
}

/// The steak on the kitchen's scale is rarely the weight that was ordered, and the guest pays for the real
/// one.
Result<Drafts> reweigh_ticket_line(const Context& context, const Command& command) {
  const auto payload = TRY(decode<TicketReweighPayload>(command));
  // The editable line is found by its own id alone, so this check is what ties it to the ticket
  // that was sent.
  TRY(load_ticket_item_state(context.db, payload.ticket_id, payload.order_item_id));
  const auto line = TRY(load_editable_line(context.db, payload.order_item_id));
  // Decided by the measure stamped on the line, not by anything in the payload.
  if (!line.measure) {
    return invariant(
        "only a dish sold by weight or measure can be re-weighed; a count is corrected at the till");
  }
  TRY(require_live(line));

  // A measured line counts as one piece, and its amount lies in qty_milli. The event below
  // therefore carries a qty of 1 as well.
  const auto qty_milli = TRY(normalize_line_qty(true, 1, payload.qty_milli));
  // Unit price, modifier delta and price basis are the line's own, so a new weight never brings in
  // a changed menu price.
  const auto total_minor =
      TRY(line_total_minor(line.unit_price_minor, line.modifier_delta_minor, qty_milli, line.price_basis));
  // A lighter piece lowers the total, so the discounts already on the line are checked against the
  // new figure before anything is drafted.
  TRY(require_discounts_within(context.db, line, total_minor));

  return drafts(line.order_id, ItemQtyChangedPayload{
                                   .order_item_id = payload.order_item_id,
                                   .qty = 1,
                                   .qty_milli = qty_milli,
                                   .line_total_minor = total_minor,
                               });
}

}  // namespace

Routes ticket_routes() {
  // One set of senders serves every route here, so a sender that may bump a ticket may also
  // revert, call the front and re-weigh.
  constexpr auto kitchen = from::terminals | from::kitchen_screens | from::kitchen_actor;
  return {
      route<TicketBumpPayload>(bump_ticket, kitchen),
      route<TicketBumpItemPayload>(bump_ticket_item, kitchen),
      route<TicketRevertPayload>(revert_ticket, kitchen),
      route<TicketFlagPayload>(flag_ticket, kitchen),
      route<TicketFlagClearPayload>(clear_ticket_flag, kitchen),
      route<TicketReweighPayload>(reweigh_ticket_line, kitchen),
  };
}

}  // namespace tessaron::engine
