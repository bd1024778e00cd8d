// The reports read from the kept tallies against the same reports added up from every order and line, over
// the three days and more: an order reopened, changed and closed again, then tipped; one split in three; one
// split and the split undone; and one left open. The orders that are no longer open wait to be added to the
// tallies until a test adds them.
#include <algorithm>
#include <array>
#include <chrono>
#include <ranges>
#include <thread>

#include "projection/order_tally.h"
#include "projection/read_model.h"
#include "queries/item_report.h"
#include "queries/platform_report.h"
#include "queries/sales_report.h"
#include "three_days_test.h"

namespace tessaron::test {
namespace {

using namespace queries;

class Tallies : public ThreeDays {
 protected:
  Tallies() {
    at("11T19:00");
    act_as("owner");
    const auto reopened = open_order();
    add(reopened, "burger");
    const auto soup = add(reopened, "soup");
    const auto paid = total(reopened);
    pay(reopened, paid);
    submit("order.reopen", Object{{"orderId", reopened}, {"reason", "forgot the beer"}});
    submit("item.remove", Object{{"orderItemId", soup}});
    const auto corked = add(reopened, "wine");
    add(reopened, "beer", 2);
    send(reopened);
    submit("item.void",
           fill(R"({"orderItemId":"$","reason":"corked","approval":$})", corked, approval_by("manager")));
    act_as("owner");
    const auto settled = made(pay(reopened, total(reopened) - paid), "tenderId");
    // A tip on a closed order's payment.
    submit("tender.add_tip", Object{{"tenderId", settled}, {"amountMinor", 150}});

    const auto shared = open_order();
    const auto burgers = add(shared, "burger", 2);
    const auto beer = add(shared, "beer");
    const auto taking = [](const std::string& line, i64 qty) {
      return Object{{"lines", Array{Object{{"orderItemId", line}, {"qty", qty}}}}};
    };
    const auto parts = split_into_orders(
        shared, json::Value(Array{taking(beer, 1), taking(burgers, 1), taking(burgers, 1)}));
    for (const auto& part : parts) pay(part, total(part));

    // Its parts leave the open orders when the split is undone, though the event names only the parent.
    const auto undone = open_order();
    add(undone, "burger", 2);
    const auto half = total(undone) / 2;
    split_into_orders(undone, json::Value(Array{Object{{"amountMinor", half}},
                                                Object{{"amountMinor", total(undone) - half}}}));
    submit("order.unsplit_orders", Object{{"orderId", undone}});

    const auto still_open = open_order();
    add(still_open, "burger");
    add(still_open, "spritz", 1, R"({"brand":"bar","unitPriceMinor":700})");
  }

  std::string tallies() {
    return rows("SELECT * FROM item_tallies ORDER BY 1, 2, 3, 4, 5, 6, 7, 8") + " / " +
           rows("SELECT * FROM day_tallies ORDER BY 1") + " / " +
           rows("SELECT * FROM staff_tallies ORDER BY 1, 2") + " / " +
           rows("SELECT * FROM revenue_tallies ORDER BY 1, 2, 3, 4, 5") + " / " +
           rows("SELECT * FROM platform_item_tallies ORDER BY 1, 2, 3, 4");
  }

  /// Adds at most so many of the orders waiting to the tallies, or all of them.
  void fold(std::optional<std::size_t> at_most = std::nullopt) {
    must(db().transaction([&]() -> Result<> {
      if (!at_most) return projection::fold_all_orders(db());
      TRY(projection::fold_orders(db(), *at_most));
      return {};
    }));
  }

  i64 waiting() { return must(db().one<i64>("SELECT COUNT(*) FROM orders_to_tally")); }

  /// Takes every kept tally away beneath the projection, as in a venue of a build that kept none.
  void forget_the_tallies(Here where = Here::current()) {
    tamper(
        "DELETE FROM item_tallies; DELETE FROM day_tallies; DELETE FROM staff_tallies; DELETE FROM revenue_tallies; DELETE FROM platform_item_tallies",
        where);
  }

  /// Whether the tallies are to be filled, as a start finds them.
  bool begin_filling() {
    return must(db().transaction([&] { return projection::begin_filling_tallies(db()); }));
  }

  /// After the lines were changed beneath the projection.
  void tally_again() {
    forget_the_tallies();
    must(projection::fill_tallies(db()));
  }

  void expect_the_lines_figures(
      std::vector<std::pair<const char*, const char*>> ranges = {{"2026-03-09", "2026-03-11"},
                                                                 {"2026-03-10", "2026-03-10"},
                                                                 {"2026-03-11", "2026-03-11"},
                                                                 {"2026-03-12", "2026-03-31"}},
      bool items_in_order = true) {
    for (const auto& [from, to] : ranges) {
      const DateRange range{from, to};
      // Where items take the same, they may come in either order.
      const auto items = [&](std::string rows) {
        std::vector<std::string> each;
        for (const auto row : std::views::split(rows, std::string_view("; ")))
          each.emplace_back(std::string_view(row));
        if (!items_in_order) std::ranges::sort(each);
        return each;
      };
      EXPECT_EQ(items(table(must(item_sales_report(db(), range)))),
                items(table(must(item_sales_report_from_lines(db(), range)))))
          << from << " to " << to;
      EXPECT_EQ(table(must(range_days_report(db(), range))),
                table(must(range_days_report_from_lines(db(), range))))
          << from << " to " << to;
      EXPECT_EQ(table(must(range_revenue_report(db(), range))),
                table(must(range_revenue_report_from_lines(db(), range))))
          << from << " to " << to;
      EXPECT_EQ(table(must(platform_items_report(db(), range))),
                table(must(platform_items_report_from_lines(db(), range))))
          << from << " to " << to;
      EXPECT_EQ(table(must(staff_sales_report(db(), range))),
                table(must(staff_sales_report_from_lines(db(), range))))
          << from << " to " << to;
    }
  }
};

TEST_F(Tallies, TheReportFromTheTalliesIsTheReportFromTheLines) {
  EXPECT_NE(tallies(), "");
  expect_the_lines_figures();
  // Lines with costs, some without a rate of their own, and the venue's rate changed after the sale.
  tamper(R"(UPDATE order_items SET cost_stamped = 1,
                                   cost_minor = IIF(catalog_item_id = 'beer', 120, IIF(brand = 'bar', NULL, 300)),
                                   vat_bp = IIF(catalog_item_id = 'burger', NULL, vat_bp))");
  tally_again();
  expect_the_lines_figures();
  set("tax.defaultRateId", "\"drinks\"");
  expect_the_lines_figures();
}

TEST_F(Tallies, TheReportsHoldWhetherTheClosedOrdersWaitAreHalfAddedOrAdded) {
  // The sales' transactions only named the orders that are no longer open, and one open again since.
  EXPECT_EQ(rows("SELECT COUNT(*) FROM orders WHERE status != 'open' AND id NOT IN (SELECT order_id FROM "
                 "orders_to_tally)"),
            "0");
  const auto closed = waiting();
  EXPECT_EQ(rows("SELECT COUNT(*) FROM item_tallies"), "0");
  EXPECT_EQ(rows("SELECT COUNT(*) FROM day_tallies"), "0");
  expect_the_lines_figures();
  fold(static_cast<std::size_t>(closed / 2));
  EXPECT_EQ(waiting(), closed - closed / 2);
  expect_the_lines_figures();

  // A turn undone leaves its orders waiting and the tallies as they were.
  const auto half = tallies();
  EXPECT_FALSE(db().transaction([&]() -> Result<> {
    TRY(projection::fold_orders(db(), 2));
    return internal_error("the turn stops");
  }));
  EXPECT_EQ(waiting(), closed - closed / 2);
  EXPECT_EQ(tallies(), half);
  expect_the_lines_figures();

  fold();
  EXPECT_EQ(waiting(), 0);
  expect_the_lines_figures();
  const auto folded = tallies();
  must(projection::rebuild_read_model(db()));
  EXPECT_EQ(tallies(), folded);
}

TEST_F(Tallies, WhatTheWaitingOrdersAddReadApartAndWrittenLaterIsWhatTheirFoldAdds) {
  // Half of them added by the fold first, so that the rows written later meet kept rows of the same keys.
  const auto closed = waiting();
  fold(static_cast<std::size_t>(closed / 2));
  const auto order_ids = rows("SELECT json_group_array(order_id) FROM orders_to_tally");
  const auto tallied = must(db().snapshot([&] { return projection::tally_orders(db(), order_ids); }));
  EXPECT_FALSE(tallied.items.empty());
  EXPECT_EQ(tallied.rows.size(), 4U);
  must(db().transaction([&]() -> Result<> {
    TRY(db().run("DELETE FROM orders_to_tally WHERE order_id IN (SELECT value FROM json_each(?1))",
                 order_ids));
    return projection::add_tallied_orders(db(), tallied);
  }));
  EXPECT_EQ(waiting(), 0);
  expect_the_lines_figures();
  const auto written = tallies();
  must(projection::rebuild_read_model(db()));
  EXPECT_EQ(tallies(), written);
}

TEST_F(Tallies, AnOrderAddedToTheTalliesAndChangedWaitsAgainAndIsAddedAsItStandsThen) {
  fold();
  const auto order = must(db().one<std::string>(
      "SELECT o.id FROM orders o JOIN tenders t ON t.order_id = o.id WHERE o.business_date = '2026-03-11' "
      "AND o.status = 'closed' ORDER BY o.id LIMIT 1"));
  const auto tender =
      must(db().one<std::string>("SELECT id FROM tenders WHERE order_id = ?1 LIMIT 1", order));
  // Reopened, changed twice while it waits, and closed again.
  const auto paid = total(order);
  submit("order.reopen", Object{{"orderId", order}, {"reason", "one more"}});
  EXPECT_EQ(waiting(), 1);
  expect_the_lines_figures();
  add(order, "beer");
  expect_the_lines_figures();
  pay(order, total(order) - paid);
  submit("tender.add_tip", Object{{"tenderId", tender}, {"amountMinor", 90}});
  EXPECT_EQ(waiting(), 1);
  expect_the_lines_figures();
  fold();
  EXPECT_EQ(waiting(), 0);
  expect_the_lines_figures();
  // Reopened and added to the tallies while open, which adds nothing, then closed again.
  const auto settled = total(order);
  submit("order.reopen", Object{{"orderId", order}, {"reason", "and a coffee"}});
  fold();
  expect_the_lines_figures();
  add(order, "soup");
  pay(order, total(order) - settled);
  expect_the_lines_figures();
  fold();
  expect_the_lines_figures();
  const auto folded = tallies();
  must(projection::rebuild_read_model(db()));
  EXPECT_EQ(tallies(), folded);
}

TEST_F(Tallies, ASplitOrderInTheTalliesWaitsAgainWhenItsLastPartSettlesItsLines) {
  // A tracked good has its cost stamped on its line as the order closes.
  for (const auto* key : {"inventory.enabled", "costing.enabled"}) set(key, "true");
  submit("inventory.track", Object{{"brand", "house"}, {"catalogItemId", "beer"}});
  const auto shared = open_order();
  add(shared, "burger", 2);
  add(shared, "beer");
  const auto half = total(shared) / 2;
  const auto parts = split_into_orders(
      shared,
      json::Value(Array{Object{{"amountMinor", half}}, Object{{"amountMinor", total(shared) - half}}}));
  pay(parts[0], total(parts[0]));
  fold();
  // The last part's close stamps the costs of the split order's lines, and its reopening clears them: events
  // that name the part alone.
  pay(parts[1], total(parts[1]));
  expect_the_lines_figures();
  fold();
  expect_the_lines_figures();
  const auto folded = tallies();
  must(projection::rebuild_read_model(db()));
  EXPECT_EQ(tallies(), folded);
  submit("order.reopen", Object{{"orderId", parts[1]}, {"reason", "one more"}});
  fold();
  expect_the_lines_figures();
  const auto reopened = tallies();
  must(projection::rebuild_read_model(db()));
  EXPECT_EQ(tallies(), reopened);
}

TEST_F(Tallies, ARebuildAndAFillMakeTheTalliesThatTheEventsMade) {
  fold();
  const auto kept = tallies();
  must(projection::rebuild_read_model(db()));
  EXPECT_EQ(tallies(), kept);
  tally_again();
  EXPECT_EQ(tallies(), kept);
}

TEST_F(Tallies, AFillStoppedHalfWayLeavesTheReportsTheirFiguresAndEndsAsTheEventsWould) {
  fold();
  // As a venue that kept none and was stopped once the tallies held the dates after the 10th.
  tamper(R"(DELETE FROM item_tallies WHERE business_date <= '2026-03-10';
            DELETE FROM day_tallies WHERE business_date <= '2026-03-10';
            DELETE FROM staff_tallies WHERE business_date <= '2026-03-10';
            DELETE FROM revenue_tallies WHERE business_date <= '2026-03-10';
            DELETE FROM platform_item_tallies WHERE business_date <= '2026-03-10';
            INSERT INTO tally_fills (id, filled_from) VALUES (1, '2026-03-10~'))");
  EXPECT_TRUE(begin_filling());
  expect_the_lines_figures();

  const auto closed = [&](std::string_view column, std::string_view date, std::string_view other) {
    return must(db().one<std::string>(fmt::format(
        R"(SELECT {} FROM orders o JOIN tenders t ON t.order_id = o.id
            WHERE o.business_date = '{}' AND o.status = 'closed' AND o.id != '{}'
              AND o.id NOT IN (SELECT order_id FROM returns) ORDER BY o.id, t.id LIMIT 1)",
        column, date, other)));
  };
  // A line of a closed order of a date not filled comes back.
  const auto back = closed("o.id", "2026-03-10", "");
  submit("return.apply",
         Object{{"orderId", back},
                {"lines", Array{Array{must(db().one<std::string>(
                                          "SELECT id FROM order_items WHERE order_id = ?1 LIMIT 1", back)),
                                      1000, false}}},
                {"refunds", Array{Array{closed("t.id", "2026-03-10", ""), 100}}},
                {"reason", "Flat"}});
  expect_the_lines_figures();
  // Of the date filled, one is tipped and refunded, another reopened, changed and closed again.
  const auto tender = closed("t.id", "2026-03-11", "");
  const auto refunded = closed("o.id", "2026-03-11", "");
  submit("tender.add_tip", Object{{"tenderId", tender}, {"amountMinor", 90}});
  submit("refund.apply", Object{{"originalTenderId", tender}, {"amountMinor", 100}, {"reason", "cold"}});
  const auto reopened = closed("o.id", "2026-03-11", refunded);
  const auto paid = total(reopened);
  submit("order.reopen", Object{{"orderId", reopened}, {"reason", "one more"}});
  expect_the_lines_figures();
  add(reopened, "beer");
  pay(reopened, total(reopened) - paid);
  expect_the_lines_figures();

  // The rest of the fill replaces what those events left in the rows of the dates that it had not reached,
  // and leaves the orders that wait to be added.
  must(projection::fill_tallies(db()));
  EXPECT_EQ(rows("SELECT * FROM tally_fills"), "");
  expect_the_lines_figures();
  fold();
  expect_the_lines_figures();
  const auto filled = tallies();
  must(projection::rebuild_read_model(db()));
  EXPECT_EQ(tallies(), filled);
}

TEST_F(Tallies, AVenueThatKeptNoneOpensAtOnceAndHasThemFilledBesideItsSales) {
  fold();
  const auto kept = tallies();
  // Some orders still wait, as after a stop.
  forget_the_tallies();
  tamper(R"(INSERT INTO orders_to_tally SELECT id, business_date FROM orders
              WHERE status != 'open' AND rowid % 2 = 0)");
  tallying = engine::Engine::Tallying::Beside;
  restart();
  const auto filling = [&] {
    bool found = false;
    must(engine->read_latest([&](db::Connection& db) -> Result<> {
      found = TRY(db.exists("SELECT 1 FROM tally_fills UNION ALL SELECT 1 FROM orders_to_tally"));
      return {};
    }));
    return found;
  };
  const auto wait_for_the_tallies = [&] {
    for (int wait = 0; wait < 1000 && filling(); ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_FALSE(filling());
  };
  wait_for_the_tallies();
  EXPECT_EQ(tallies(), kept);
  expect_the_lines_figures();
  // And a sale beside them.
  const auto order = open_order();
  add(order, "burger");
  pay(order, total(order));
  wait_for_the_tallies();
  EXPECT_NE(tallies(), kept);
  expect_the_lines_figures();
}

TEST_F(Tallies, ItemTalliesThatAnOlderBuildKeptWithoutTheOrdersDiscountsAreFilledAgain) {
  fold();
  const auto kept = tallies();
  EXPECT_NE(rows("SELECT SUM(order_discount_share_minor) FROM item_tallies"), "0");
  EXPECT_FALSE(begin_filling());
  // Such a build leaves the column out of the rows that it adds; the migration gives its older rows none.
  tamper("UPDATE item_tallies SET order_discount_share_minor = NULL WHERE business_date = '2026-03-10'");
  EXPECT_TRUE(begin_filling());
  must(projection::fill_tallies(db()));
  EXPECT_EQ(tallies(), kept);
  expect_the_lines_figures();
  EXPECT_FALSE(begin_filling());
}

TEST_F(Tallies, AFillNewestFirstKeepsTheFiguresAfterEachTurnWhateverItsDates) {
  // Each order on a date of its own, days from its tenders' dates, as in a venue that kept no tallies.
  // Half of them wait to be added: the fill leaves them to that.
  fold(static_cast<std::size_t>(waiting() / 2));
  tamper("UPDATE orders SET business_date = date('2026-03-11', '-' || (rowid * 3) || ' days')");
  forget_the_tallies();
  ASSERT_TRUE(begin_filling());
  const std::vector<std::pair<const char*, const char*>> ranges{
      {"2025-01-01", "2026-12-31"}, {"2026-01-20", "2026-02-20"}, {"2026-02-21", "2026-03-11"}};
  expect_the_lines_figures(ranges, false);
  // Turns of as many dates as the engine's thread finds fit, one after two, three after one, as the last
  // took longer or less: each begins where the one before it ended.
  const std::array dates{2, 1, 3, 1, 2};
  int turns = 0;
  for (bool more = true; more; ++turns) {
    more =
        must(db().transaction([&] { return projection::fill_tallies_of_a_month(db(), dates[turns % 5]); }));
    expect_the_lines_figures(ranges, false);
  }
  EXPECT_GT(turns, 5);
  EXPECT_EQ(rows("SELECT * FROM tally_fills"), "");
  EXPECT_GT(waiting(), 0);
  fold();
  expect_the_lines_figures(ranges, false);
}

TEST_F(Tallies, AFillInPartsOfEachDateKeepsTheFiguresWhileCommandsChangeTheDatesBetweenThem) {
  // A platform's order paid on its date, so that the platforms' tally holds a row.
  at("10T19:00");
  const auto delivered = rows(
      "SELECT o.id FROM orders o JOIN external_orders e ON e.local_order_id = o.id ORDER BY o.id LIMIT 1");
  pay(delivered, total(delivered));
  at("11T20:00");
  fold();
  ASSERT_NE(rows("SELECT * FROM platform_item_tallies"), "");
  forget_the_tallies();
  ASSERT_TRUE(begin_filling());
  // Between two tallies of the same dates, an order of them has a line come back, or, of the current date,
  // is tipped, or reopened, changed and closed again, and now and then the orders waiting are added, to
  // the tallies filled and to those not yet.
  const auto under_way = [&](std::string_view column, int skip) {
    return rows(fmt::format(
        R"(SELECT {} FROM orders o JOIN tenders t ON t.order_id = o.id, tally_fills f
            WHERE f.tallies_filled > 0 AND f.filling_to = f.filled_from AND o.business_date > f.filling_from
              AND o.business_date < f.filling_to AND o.status = 'closed'
              AND o.id NOT IN (SELECT order_id FROM returns)
            ORDER BY o.id, t.id LIMIT 1 OFFSET {})",
        column, skip));
  };
  int turns = 0;
  int changed = 0;
  for (bool more = true; more; ++turns) {
    // What the engine reads ahead of a part, on a reader of its own, changes nothing.
    const auto read_ahead = tallies() + rows("SELECT * FROM tally_fills");
    must(engine->readers().read([&](db::Connection& reader) {
      return projection::read_ahead_of_the_next_part(reader, 1 + turns % 2);
    }));
    EXPECT_EQ(tallies() + rows("SELECT * FROM tally_fills"), read_ahead);
    more = must(db().transaction([&] {
             return projection::fill_part_of_the_tallies(db(), 1 + turns % 2);
           })).more;
    expect_the_lines_figures();
    const auto skip = turns % 2;
    if (const auto order = under_way("o.id", skip); !order.empty()) {
      const bool today = under_way("o.business_date", skip) == "2026-03-11";
      if (today && turns % 3 == 0) {
        submit("tender.add_tip", Object{{"tenderId", under_way("t.id", skip)}, {"amountMinor", 40}});
      } else if (today) {
        const auto paid = total(order);
        submit("order.reopen", Object{{"orderId", order}, {"reason", "one more"}});
        add(order, "beer");
        pay(order, total(order) - paid);
      } else {
        const auto line = rows("SELECT id FROM order_items WHERE order_id = ?1 LIMIT 1", order);
        submit("return.apply", Object{{"orderId", order},
                                      {"lines", Array{Array{line, 1000, false}}},
                                      {"refunds", Array{Array{under_way("t.id", skip), 100}}},
                                      {"reason", "Flat"}});
      }
      ++changed;
      expect_the_lines_figures();
    }
    if (turns % 3 == 2) fold();
  }
  EXPECT_GE(changed, 4);
  EXPECT_EQ(rows("SELECT * FROM tally_fills"), "");
  expect_the_lines_figures();
  // What the events would have made: no tally of a date left out, none counted twice.
  fold();
  const auto filled = tallies();
  must(projection::rebuild_read_model(db()));
  EXPECT_EQ(tallies(), filled);
}

TEST_F(Tallies, AFillGoesOnFromThePartItReachedUnlessAFillOfWholeDatesMovedOnMeanwhile) {
  fold();
  const auto kept = tallies();
  forget_the_tallies();
  ASSERT_TRUE(begin_filling());
  const auto turn = [&] {
    return must(db().transaction([&] { return projection::fill_part_of_the_tallies(db()); }));
  };
  EXPECT_TRUE(turn().began);
  EXPECT_FALSE(turn().began);
  // A stop: the reports still read these dates from their orders, and the next start takes the last part.
  restart();
  expect_the_lines_figures();
  EXPECT_FALSE(turn().began);
  // A build that fills whole dates, and knows nothing of the tallies under way, moves the bound past them:
  // the next dates are begun below it.
  must(db().transaction([&] { return projection::fill_tallies_of_a_month(db(), 1); }));
  tamper("UPDATE tally_fills SET filling_from = '2026-03-10~', filling_to = '~', tallies_filled = 3");
  expect_the_lines_figures();
  EXPECT_TRUE(turn().began);
  while (turn().more) {
  }
  expect_the_lines_figures();
  EXPECT_EQ(tallies(), kept);
}

TEST(TallyFillTurns, TakeAsManyDatesAsFitTheirAimFromOneToAMonth) {
  using std::chrono::milliseconds;
  const struct {
    std::size_t dates;
    milliseconds took;
    std::size_t next;
  } turns[] = {
      {4, milliseconds(16), 2},   // twice as long as the aim: half as many
      {3, milliseconds(8), 3},    // as long: as many
      {1, milliseconds(40), 1},   // a date alone that takes longer still goes, one at a time
      {1, milliseconds(1), 2},    // much less: at most twice as many
      {20, milliseconds(1), 31},  // and never more than a month
      {31, milliseconds(0), 31},  // too quick to time
      {0, milliseconds(4), 2},    // none is one
  };
  for (const auto& turn : turns)
    EXPECT_EQ(projection::dates_for_the_next_turn(turn.dates, turn.took, milliseconds(8)), turn.next)
        << turn.dates << " dates in " << turn.took.count() << " ms";
}

}  // namespace
}  // namespace tessaron::test
