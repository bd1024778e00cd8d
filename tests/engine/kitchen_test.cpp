/*
 * Follows tickets from the moment an order is sent to the kitchen: how they are split, bumped,
 * reverted, flagged and reweighed. `KitchenTicket` starts with one fired ticket and acts as the
 * kitchen, and its tests move a fake clock by hand, so the stamps they read are exact. `Firing`
 * starts without an order and looks at which lines a send puts on which ticket. Both check the
 * stored rows through short text summaries.
 */
#include "support/engine/order_test.h"

namespace tessaron::test {
namespace {

using namespace std::chrono_literals;

/// A ticket of two dishes, fired at noon.
class KitchenTicket : public OrderTest {
 protected:
  // The order must be opened before lines are added, and the lines before firing. The switch to
  // `kds` comes last, so the tests begin as the kitchen.
  void SetUp() override {
    open_order();
    soup = add_line(500);
    steak = add_line(2000);
    ticket_id = fire();
    act_as("kds");
  }

  // Adds the id of the fixture's ticket to the fields a test gives, so it is valid only after
  // `SetUp`.
  json::Object on_ticket(json::Object fields = {}) const {
    fields["ticketId"] = ticket_id;
    return fields;
  }

  /// The ticket's state with the seconds of its stamps, and then the states of its dishes.
  std::string board() {
    // Characters 18 and 19 of a stamp are its seconds, so 12:00:01 reads as `01`. A stamp that
    // isn't set reads as NULL.
    return rows(
               "SELECT status, substr(started_at, 18, 2), substr(ready_at, 18, 2), substr(served_at, 18, 2) "
               "FROM kds_tickets") +
           "\n" + rows("SELECT kitchen_state FROM kds_ticket_items ORDER BY order_item_id");
  }

  std::string soup;
  std::string steak;
  std::string ticket_id;
};

TEST_F(KitchenTicket, FollowsItsSlowestLiveDish) {
  clock.advance(1s);
  // The ticket is not ready while the steak is still new, but one dish under way is enough to
  // start it and stamp `started_at`.
  submit("ticket.bump_item", on_ticket({{"orderItemId", soup}, {"to", "ready"}}));
  EXPECT_EQ(board(), "in_progress|01|NULL|NULL\nready\nnew");

  clock.advance(1s);
  submit("ticket.bump", on_ticket({{"orderItemIds", json::Array{steak}}, {"to", "in_progress"}}));
  EXPECT_EQ(board(), "in_progress|01|NULL|NULL\nready\nin_progress");

  act_as("owner");
  submit("item.void", json::Object{{"orderItemId", steak}, {"reason", "burnt"}});
  EXPECT_EQ(refusal("ticket.bump_item", on_ticket({{"orderItemId", steak}, {"to", "ready"}})),
            "ILLEGAL_STATE: that line was voided");
  // Without a dish list the bump covers the live dishes: the voided steak keeps its state and does
  // not hold the ticket back. The ticket skips ready, so `ready_at` stays NULL.
  submit("ticket.bump", on_ticket({{"to", "served"}}));
  EXPECT_EQ(board(), "served|01|NULL|02\nserved\nin_progress");
}

TEST_F(KitchenTicket, MovesForwardOnly) {
  submit("ticket.bump_item", on_ticket({{"orderItemId", steak}, {"to", "ready"}}));
  const auto bump = [&](json::Value dishes, const char* to) {
    return refusal("ticket.bump", on_ticket({{"orderItemIds", dishes}, {"to", to}}));
  };
  EXPECT_EQ(bump(nullptr, "new"), "ILLEGAL_STATE: cannot bump in_progress → new (forward transitions only)");
  // The soup alone could move to ready, but the steak is there already, and one such dish refuses
  // the whole bump.
  EXPECT_EQ(bump(json::Array{soup, steak}, "ready"),
            "ILLEGAL_STATE: cannot bump ready → ready (forward transitions only)");
  // An empty list is not the same as null: null means the whole ticket, an empty list is an error.
  EXPECT_EQ(bump(json::Array{}, "ready"), "INVARIANT: no dishes to bump");
  EXPECT_EQ(bump(json::Array{"x"}, "ready"), "NOT_FOUND: item x is not on ticket " + ticket_id);
  EXPECT_EQ(refusal("ticket.bump", R"({"ticketId": "t", "to": "ready"})"), "NOT_FOUND: ticket t not found");
}

TEST_F(KitchenTicket, StepsBackOneStateWithinTheGrace) {
  EXPECT_EQ(refusal("ticket.revert", on_ticket()), "ILLEGAL_STATE: ticket has not been bumped");
  submit("ticket.bump", on_ticket({{"to", "in_progress"}}));
  clock.advance(1s);
  submit("ticket.bump", on_ticket({{"to", "ready"}}));
  clock.advance(10s);
  // Exactly ten seconds after the bump to ready, which the default grace still allows. The step
  // back also clears `ready_at`.
  submit("ticket.revert", on_ticket());
  EXPECT_EQ(board(), "in_progress|00|NULL|NULL\nin_progress\nin_progress");

  // The second step is measured from its own bump, eleven seconds ago.
  set("kds.bumpGraceSeconds", "5");
  EXPECT_EQ(refusal("ticket.revert", on_ticket()), "ILLEGAL_STATE: grace window of 5s has passed");
  set("stations.bumpGraceSeconds", "soon");
  // An unreadable value falls back to the default of 10, not to the 5 of the other setting, which
  // counted as long as this one was absent.
  EXPECT_EQ(refusal("ticket.revert", on_ticket()), "ILLEGAL_STATE: grace window of 10s has passed");
  set("stations.bumpGraceSeconds", "+11");
  // A sign is accepted, and eleven seconds just cover the first bump. Only the soup steps back,
  // and the ticket stays in progress because of the steak.
  submit("ticket.revert", on_ticket({{"orderItemId", soup}}));
  EXPECT_EQ(board(), "in_progress|00|NULL|NULL\nnew\nin_progress");
}

TEST_F(KitchenTicket, ACallReplacesThoseAboutTheSameDishes) {
  const auto call = [&](json::Value dishes) {
    return submit("ticket.flag", on_ticket({{"orderItemIds", dishes}, {"reason", " delay "}})).at(0).payload;
  };
  EXPECT_EQ(refusal("ticket.flag", on_ticket({{"reason", " "}})), "INVARIANT: a reason is required");
  EXPECT_EQ(refusal("ticket.flag", on_ticket({{"reason", "delay"}, {"orderItemIds", json::Array{}}})),
            "INVARIANT: no dishes to call about");

  const auto about_soup = call(json::Array{soup});
  const auto about_steak = call(json::Array{steak});
  // Calls about different dishes stand side by side, so this one replaces nothing.
  EXPECT_EQ(about_steak.find("supersedes"), nullptr);
  const auto soup_again = call(json::Array{soup});
  EXPECT_EQ(soup_again["supersedes"], json::Value(json::Array{about_soup["flagId"]}));
  const auto about_all = call(nullptr);
  // A call about the whole ticket overlaps both calls still raised. The first soup call is not
  // listed, as it was replaced before.
  EXPECT_EQ(about_all["supersedes"], json::Value(json::Array{about_steak["flagId"], soup_again["flagId"]}));
  EXPECT_EQ(rows("SELECT reason, order_item_ids, raised_by_staff_id FROM ticket_flags"), "delay|NULL|kds");

  const json::Object clearing{{"flagId", about_all["flagId"]}};
  // The command names just the flag, and the event still carries the order it belongs to.
  EXPECT_EQ(submit("ticket.flag_clear", clearing).at(0).order_id, order_id);
  EXPECT_EQ(refusal("ticket.flag_clear", clearing), "ILLEGAL_STATE: that call is no longer raised");
}

TEST_F(KitchenTicket, AWeighedDishIsPricedByItsRealWeight) {
  const auto weighing = [&](i64 qty_milli) {
    return on_ticket({{"orderItemId", steak}, {"qtyMilli", qty_milli}});
  };
  EXPECT_THAT(refusal("ticket.reweigh", weighing(350)),
              testing::HasSubstr("a count is corrected at the till"));

  // Makes the steak a dish sold by weight, since a line sold by count is refused above. It is
  // found by its price of 2000.
  tamper("UPDATE order_items SET measure = 'kg', unit_price_minor = 1999 WHERE line_total_minor = 2000");
  EXPECT_EQ(refusal("ticket.reweigh", weighing(0)), "INVARIANT: qtyMilli must be positive");
  submit("ticket.reweigh", weighing(1250));
  EXPECT_EQ(view().items.at(1).qty_milli, 1250);
  // 1.25 kg × 1999 = 2498.75, rounded to 2499, plus the soup's 500.
  EXPECT_EQ(view().total_minor, 500 + 2499);
}

class Firing : public OrderTest {
 protected:
  /// Each ticket that a send fires: its station, its course and the prices of its lines.
  std::string send(Payload fields = "{}") {
    std::string tickets;
    // One event stands for one ticket, in the order the send produced them. A send that fires
    // nothing gives an empty text.
    for (const auto& event : submit("order.send", on_order(fields))) {
      tickets += rows(R"(SELECT t.station, t.course, group_concat(oi.line_total_minor)
                           FROM kds_tickets t JOIN kds_ticket_items ON ticket_id = t.id
                           JOIN order_items oi ON oi.id = order_item_id WHERE t.id = ?1)",
                      event.payload["ticketId"].string_or()) +
                 ";";
    }
    return tickets;
  }
};

TEST_F(Firing, MakesOneTicketForEachStationAndCourse) {
  set("stations", R"([{"id": "pass"}, {"id": "bar"}])");
  set("routing", R"([{"match": {"catalogItemId": "wine"}, "stationId": "bar"}])");
  open_order();
  // The prices are 1 to 7 so that each one names its line, both in the updates below and in the
  // ticket summaries.
  for (const i64 price : {1, 2, 3, 4, 5, 6}) add_line(price);
  add_line(7, std::nullopt);
  tamper(R"(UPDATE order_items SET course = 2 WHERE line_total_minor IN (2, 5);
            UPDATE order_items SET course = 1 WHERE line_total_minor = 6;
            UPDATE order_items SET prep_area = NULL WHERE line_total_minor IN (3, 4);
            UPDATE order_items SET catalog_item_id = 'wine' WHERE line_total_minor IN (1, 4))");

  EXPECT_EQ(refusal("order.send", on_order(R"({"courses": []})")),
            "INVARIANT: no pending line in those courses");
  EXPECT_EQ(send(R"({"courses": [2]})"), "grill|2|2,5;");
  EXPECT_EQ(send(), "grill|NULL|1;pass|NULL|3;bar|NULL|4;grill|1|6;");
  // With nothing left to fire, a plain send is accepted and makes no ticket, whereas naming
  // courses without a pending line is refused.
  EXPECT_EQ(send(), "");
  EXPECT_EQ(refusal("order.send", on_order(R"({"courses": [2]})")),
            "INVARIANT: no pending line in those courses");
}

}  // namespace
}  // namespace tessaron::test
