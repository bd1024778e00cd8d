// What open orders hold of each unit, followed through every change that moves it: on the master, on a
// replica that applies the same events, after the file is closed and opened again, and after a rebuild.
#include "engine/core/venue_database.h"
#include "model/stock_figures.h"
#include "projection/event_log.h"
#include "projection/read_model.h"
#include "projection/stock_use.h"
#include "support/engine/stock_test.h"

namespace tessaron::test {
namespace {

using json::Array;
using json::Object;

/// Beer is a tracked item. Oil and vinegar go into the salad and the wrap, partly through a dressing that is
/// expanded into them when a line is stamped, and a wet salad takes more of it.
class ReservedStock : public StockTest {
 protected:
  ReservedStock() {
    submit("inventory.track", R"({"brand":"house","catalogItemId":"beer"})");
    oil = track("Oil");
    vinegar = track("Vinegar");
    dressing = track("Dressing");
    submit("inventory.update_unit", recipe(dressing, "expanded", 1000, {{oil, 600}, {vinegar, 400}}));
    load_catalog("deli", fill(R"({"brands":[{"brand":"deli","sections":[{"id":"all","items":[
        {"id":"salad","name":{"en":"Salad"},"priceMinor":900,
         "stockComponents":[{"unit":"$","perMilli":50},{"unit":"$","perMilli":10}],
         "modifications":[{"slug":"extras","options":[
           {"slug":"wet","priceDeltaMinor":0,"stockComponents":[{"unit":"$","perMilli":25}]}]}]},
        {"id":"wrap","name":{"en":"Wrap"},"priceMinor":700,"stockComponents":[{"unit":"$","perMilli":30}]}]}]}]})",
                              dressing, oil, dressing, oil));
  }

  std::string deli(const std::string& order_id, const std::string& item_id, i64 qty, bool wet = false) {
    const Payload line = Object{{"brand", "deli"}, {"unitPriceMinor", item_id == "salad" ? 900 : 700}};
    return add(order_id, item_id, qty,
               wet ? with(line, R"({"modifiers":[{"groupId":"extras","modifierId":"wet","name":"Wet",
                                   "priceDeltaMinor":0}]})")
                   : line);
  }

  void correct(const std::string& type, const Payload& subject) {
    submit(type, with(subject, Object{{"reason", "x"}, {"approval", parsed(approval_by("manager"))}}));
  }

  /// "beer oil vinegar dressing", what each holds.
  std::string held() {
    std::string text;
    for (const auto& unit : {beer, oil, vinegar, dressing}) {
      text += (text.empty() ? "" : " ") + rows("SELECT reserved_milli FROM stock_units WHERE id = ?1", unit);
    }
    return text;
  }

  /// The figures, and that each is what the open orders' lines sum to afresh.
  void expect_held(std::string_view expected, Here where = Here::current()) {
    EXPECT_EQ(held(), expected) << "from line " << where.line();
    const auto summed = must(projection::reserved_stock_by_unit(db()));
    for (const auto& unit : {beer, oil, vinegar, dressing}) {
      const auto live = rows("SELECT archived_at IS NULL FROM stock_units WHERE id = ?1", unit) == "1";
      EXPECT_EQ(rows("SELECT reserved_milli FROM stock_units WHERE id = ?1", unit),
                std::to_string(live ? projection::amount_of(summed, unit) : 0))
          << unit << ", from line " << where.line();
    }
  }

  const std::string beer = "item:house:beer";
  std::string oil, vinegar, dressing;
};

TEST_F(ReservedStock, FollowsLinesOrdersSplitsAndUnitsAndAReplicaComesToTheSame) {
  // A salad takes 30 of oil from the dressing and 10 of its own, and 20 of vinegar; wet, 15 and 10 more.
  const auto order = open_order();
  const auto beers = add(order, "beer", 2);
  const auto salads = deli(order, "salad", 3);
  const auto wrap = deli(order, "wrap", 1);
  expect_held("2000 150 60 0");
  submit("item.set_qty", Object{{"orderItemId", beers}, {"qty", 4}});
  submit("item.set_modifiers",
         Object{{"orderItemId", salads}, {"modifiers", parsed(R"([{"groupId":"extras","modifierId":"wet",
                                                               "name":"Wet","priceDeltaMinor":0}])")}});
  expect_held("4000 195 90 0");
  submit("item.split", Object{{"orderItemId", salads}, {"qty", 1}, {"modifiers", Array{}}});
  expect_held("4000 180 80 0");
  send(order);
  correct("item.void", Object{{"orderItemId", wrap}, {"made", true}});
  correct("item.comp", Object{{"orderItemId", beers}});
  const auto removed = deli(order, "wrap", 2);
  expect_held("0 210 80 0");
  submit("item.remove", Object{{"orderItemId", removed}});
  expect_held("0 150 80 0");

  // A bill split by its lines, a part of a line moving; undone, the part is folded back into its line.
  const auto table = open_order();
  const auto round = add(table, "beer", 5);
  const auto wet = deli(table, "salad", 1, true);
  const auto by_lines = [&](i64 beers_moved, bool salad) {
    Array lines{Object{{"orderItemId", round}, {"qty", beers_moved}}};
    if (salad) lines.push_back(Object{{"orderItemId", wet}, {"qty", 1}});
    return Object{{"lines", lines}};
  };
  auto parts = split_into_orders(table, json::Value(Array{by_lines(2, true), by_lines(3, false)}));
  expect_held("5000 205 110 0");
  submit("order.unsplit_orders", Object{{"orderId", table}});
  expect_held("5000 205 110 0");
  restart();
  parts = split_into_orders(table, json::Value(Array{by_lines(2, true), by_lines(3, false)}));
  pay(parts[0], total(parts[0]));
  expect_held("3000 150 80 0");
  pay(parts[1], total(parts[1]));
  expect_held("0 150 80 0");

  // A bill split into shares keeps its lines on the parent until its last share is paid.
  const auto shared = open_order();
  add(shared, "beer", 2);
  deli(shared, "wrap", 1);
  const auto shares = split_into_orders(shared, R"([{"amountMinor":800},{"amountMinor":800}])");
  pay(shares[0], 800);
  expect_held("2000 180 80 0");
  pay(shares[1], 800);
  expect_held("0 150 80 0");
  correct("order.reopen", Object{{"orderId", shares[1]}});
  expect_held("2000 180 80 0");
  submit("order.close", Object{{"orderId", shares[1]}});

  // Paid, reopened, written off; and a bill cancelled.
  const auto paid = open_order();
  add(paid, "beer", 3);
  deli(paid, "salad", 2, true);
  pay(paid, total(paid));
  expect_held("0 150 80 0");
  correct("order.reopen", Object{{"orderId", paid}});
  expect_held("3000 260 140 0");
  add(paid, "beer");
  correct("order.write_off", Object{{"orderId", paid}});
  expect_held("0 150 80 0");
  const auto cancelled = open_order();
  add(cancelled, "beer", 7);
  deli(cancelled, "wrap", 1);
  correct("order.void", Object{{"orderId", cancelled}});
  expect_held("0 150 80 0");

  // A unit holds nothing while it is not tracked, and on its return what the open orders hold of it: the
  // lines added meanwhile were stamped without it.
  add(order, "beer", 2);
  submit("inventory.untrack", Object{{"stockUnitId", beer}});
  expect_held("0 150 80 0");
  add(order, "beer", 6);
  expect_held("0 150 80 0");
  submit("inventory.retrack", Object{{"stockUnitId", beer}});
  expect_held("2000 150 80 0");

  // A replica that applies the master's log, an event a transaction, ends with the same units.
  const auto replica_file = folder / "replica.db";
  auto replica = must(engine::open_venue_database(replica_file));
  const auto epoch = std::stoll(rows("SELECT epoch FROM order_events LIMIT 1"));
  for (const auto& event : must(projection::log_events_after(db(), epoch, 0, 100'000))) {
    must(replica.transaction([&] { return projection::store_event(replica, event, "", ""); }));
  }
  const auto units = "SELECT * FROM stock_units ORDER BY id";
  EXPECT_EQ(rows_of(replica, units), rows(units));
}

/// At the edge of the range a sum is clamped on its way, so a figure there is summed afresh instead of moved.
TEST_F(ReservedStock, AFigureAtTheEdgeOfTheRangeIsSummedAfresh) {
  const auto order = open_order();
  add(order, "beer", 2);
  tamper(fmt::format("UPDATE stock_units SET reserved_milli = {} WHERE id = '{}'", max_stock_figure, beer));
  add(order, "beer", 3);
  expect_held("5000 0 0 0");

  // So it is when an order is settled, and its goods leave the shelf all the same.
  receive(beer, 10000);
  add(open_order(), "beer", 1);
  tamper(fmt::format("UPDATE stock_units SET reserved_milli = {} WHERE id = '{}'", -max_stock_figure, beer));
  pay(order, total(order));
  expect_held("1000 0 0 0");
  EXPECT_EQ(shelf(beer), "5000|1000");
}

/// A line's change costs the same whether one order is open or forty: no statement of it visits the others.
TEST_F(ReservedStock, ALineCostsNothingForTheOtherOpenOrders) {
  const auto dearest_statements = [&](const std::string& order_id) {
    const auto costs = std::make_shared<std::map<std::string, int, std::less<>>>();
    db().observe([costs](const db::StatementCost& run) {
      auto& dearest = (*costs)[std::string(run.sql)];
      dearest = std::max(dearest, run.machine_steps + run.full_scan_steps + run.automatic_index_rows);
    });
    const auto line = add(order_id, "beer", 2);
    deli(order_id, "salad", 1, true);
    submit("item.set_qty", Object{{"orderItemId", line}, {"qty", 3}});
    db().observe(nullptr);
    return *costs;
  };
  const auto fill_an_order = [&] {
    const auto order = open_order();
    add(order, "beer", 2);
    deli(order, "salad", 2, true);
    deli(order, "wrap", 1);
  };
  fill_an_order();
  const auto early = dearest_statements(open_order());
  for (int n = 0; n < 40; ++n) fill_an_order();
  const auto late = dearest_statements(open_order());

  for (const auto& [sql, steps] : late) {
    if (sql.find("stock") == std::string_view::npos) continue;
    EXPECT_LT(steps, early.at(sql) + 30) << sql;
  }
  expect_held("88000 5850 2520 0");
}

}  // namespace
}  // namespace tessaron::test
