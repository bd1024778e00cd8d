#include "model/kitchen.h"

#include <algorithm>

#include "json/json.h"
#include "projection/projector.h"
#include "projection/stored/kitchen.h"

namespace tessaron::projection {
namespace {

/// The column of tickets and of their dishes that holds when a state was reached. "new" has none.
std::string_view stamp_column(TicketState state) {
  constexpr std::array<std::string_view, 4> columns = {"", "started_at", "ready_at", "served_at"};
  return columns[std::to_underlying(state)];
}

/// A statement for each state, with `{}` taken by the column of its stamp: written once, since every bump
/// runs one.
using ByState = std::array<std::string, 4>;
ByState by_state(std::string_view pattern) {
  ByState statements;
  for (std::size_t state = 0; state < statements.size(); ++state)
    statements[state] = fmt::format(fmt::runtime(pattern), stamp_column(static_cast<TicketState>(state)));
  return statements;
}

/// A dish's new state, and what becomes of one of its stamps.
struct Move {
  TicketState to;
  TicketState stamped;  ///< The state whose stamp it is.
  std::optional<std::string> stamp;
};

Move bump_to(TicketState to, const Event& event) {
  return {to, to, event.created_at};
}

/// Going back forgets when the state that is left was reached.
Move revert_to(TicketState to) {
  const auto left = static_cast<TicketState>(std::to_underlying(to) + 1);
  return {to, left, std::nullopt};
}

Result<> move_dish(db::Connection& db, const std::string& ticket_id, const std::string& line_id,
                   const Move& move) {
  static const auto statements = by_state(
      "UPDATE kds_ticket_items SET kitchen_state = ?3, {} = ?4 WHERE ticket_id = ?1 AND order_item_id = ?2");
  return db.run(statements[std::to_underlying(move.stamped)], ticket_id, line_id, move.to, move.stamp);
}

/// Answers how many dishes it moved.
Result<i64> move_live_dishes(db::Connection& db, const std::string& ticket_id, const Move& move) {
  static const auto statements = by_state(R"sql(
    UPDATE kds_ticket_items AS dish SET kitchen_state = ?2, {} = ?3
     WHERE ticket_id = ?1
       AND EXISTS (SELECT 1 FROM order_items WHERE id = dish.order_item_id AND status != 'voided'))sql");
  return db.run_counting(statements[std::to_underlying(move.stamped)], ticket_id, move.to, move.stamp);
}

Result<std::vector<TicketState>> live_dish_states(db::Connection& db, const std::string& ticket_id) {
  const auto names = TRY(db.all<std::string>(R"sql(
    SELECT dish.kitchen_state FROM kds_ticket_items dish JOIN order_items oi ON oi.id = dish.order_item_id
     WHERE dish.ticket_id = ?1 AND oi.status != 'voided')sql",
                                             ticket_id));
  std::vector<TicketState> states;
  for (const auto& name : names) {
    if (const auto state = json::from_wire_name<TicketState>(name)) states.push_back(*state);
  }
  return states;
}

/// A status past "new", stamped with the time at which the ticket first reached it.
Result<> set_ticket_status(db::Connection& db, const std::string& ticket_id, TicketState status,
                           const std::string& at) {
  static const auto statements =
      by_state("UPDATE kds_tickets SET status = ?2, {0} = COALESCE({0}, ?3) WHERE id = ?1");
  return db.run(statements[std::to_underlying(status)], ticket_id, status, at);
}

/// A ticket is as far as its slowest dish, but in progress as soon as any has moved. It keeps the time at
/// which it first reached a state.
Result<> refresh_ticket_status(db::Connection& db, const std::string& ticket_id, const std::string& at) {
  const auto states = TRY(live_dish_states(db, ticket_id));
  if (states.empty()) return {};

  const auto [slowest, fastest] = std::ranges::minmax(states);
  if (fastest == TicketState::New)
    return db.run("UPDATE kds_tickets SET status = 'new' WHERE id = ?1", ticket_id);

  return set_ticket_status(db, ticket_id, std::max(slowest, TicketState::InProgress), at);
}

Result<> ticket_fired(db::Connection& db, const Event& event, const std::string& order_id,
                      const TicketFiredPayload& ticket) {
  TRY(db.insert(stored::kitchen_tickets, {.id = ticket.ticket_id,
                                          .order_id = order_id,
                                          .station = ticket.station,
                                          .status = TicketState::New,
                                          .course = ticket.course,
                                          .fired_at = event.created_at}));
  for (const auto& line_id : ticket.order_item_ids) {
    TRY(db.insert(
        stored::kitchen_ticket_items,
        {.ticket_id = ticket.ticket_id, .order_item_id = line_id, .kitchen_state = TicketState::New}));
    TRY(db.run(
        "UPDATE order_items SET status = 'fired', updated_at = ?2 WHERE id = ?1 AND status = 'pending'",
        line_id, event.created_at));
  }
  return {};
}

Result<> ticket_bumped(db::Connection& db, const Event& event, const TicketBumpedPayload& payload) {
  if (payload.to == TicketState::New) return {};

  const auto move = bump_to(payload.to, event);
  if (payload.order_item_ids) {
    for (const auto& line_id : *payload.order_item_ids) TRY(move_dish(db, payload.ticket_id, line_id, move));
    return refresh_ticket_status(db, payload.ticket_id, event.created_at);
  }
  // Every live dish is now where the ticket was bumped to, so how many moved is all that its status needs:
  // none leaves it as it was.
  if (TRY(move_live_dishes(db, payload.ticket_id, move)) == 0) return {};
  return set_ticket_status(db, payload.ticket_id, std::max(payload.to, TicketState::InProgress),
                           event.created_at);
}

Result<> ticket_item_bumped(db::Connection& db, const Event& event, const TicketItemBumpedPayload& payload) {
  if (payload.to == TicketState::New) return {};

  TRY(move_dish(db, payload.ticket_id, payload.order_item_id, bump_to(payload.to, event)));
  return refresh_ticket_status(db, payload.ticket_id, event.created_at);
}

Result<> ticket_reverted(db::Connection& db, const Event& event, const TicketRevertedPayload& payload) {
  if (payload.to == TicketState::Served) return {};

  const auto move = revert_to(payload.to);
  if (payload.order_item_id) {
    TRY(move_dish(db, payload.ticket_id, *payload.order_item_id, move));
    return refresh_ticket_status(db, payload.ticket_id, event.created_at);
  }
  static const auto statements = by_state("UPDATE kds_tickets SET status = ?2, {} = NULL WHERE id = ?1");
  TRY(db.run(statements[std::to_underlying(move.stamped)], payload.ticket_id, move.to));
  TRY(move_live_dishes(db, payload.ticket_id, move));
  return {};
}

Result<> delete_flag(db::Connection& db, const std::string& flag_id) {
  return db.run("DELETE FROM ticket_flags WHERE id = ?1", flag_id);
}

Result<> ticket_flagged(db::Connection& db, const Event& event, const TicketFlaggedPayload& flag) {
  for (const auto& flag_id : flag.supersedes) TRY(delete_flag(db, flag_id));

  return db.upsert(stored::ticket_flags, {.ticket_id = flag.ticket_id},
                   {.id = flag.flag_id,
                    .reason = flag.reason,
                    .order_item_ids = flag.order_item_ids,
                    .raised_at = event.created_at,
                    .raised_by_staff_id = flag.flagged_by_staff_id});
}

Result<> ticket_flag_cleared(db::Connection& db, const Event&, const TicketFlagClearedPayload& payload) {
  return delete_flag(db, payload.flag_id);
}

}  // namespace

Projectors ticket_projectors() {
  return {
      on(ticket_fired),    on(ticket_bumped),  on(ticket_item_bumped),
      on(ticket_reverted), on(ticket_flagged), on(ticket_flag_cleared),
  };
}

}  // namespace tessaron::projection
