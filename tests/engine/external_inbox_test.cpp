// How a platform order reads back, on its own, in the inbox and in the handlers that look it up, whatever its
// stored row holds.
#include "queries/external_order.h"

#include "projection/read_model.h"
#include "support/engine/external_order_test.h"

namespace tessaron::test {
namespace {

using json::Array;
using json::Object;

class PlatformInbox : public ExternalOrderTest {};

TEST_F(PlatformInbox, EveryCommandAboutAnOrderNeverReceivedRefusesByItsId) {
  const std::pair<const char*, Payload> commands[] = {
      {"external_order.accept", "{}"},
      {"external_order.reject", R"({"reason":"closed"})"},
      {"external_order.cancel", "{}"},
      {"external_order.redact", "{}"},
      {"external_order.status_sync", R"({"state":"ready"})"},
      {"external_order.set_prep_lead", R"({"prepLeadMinutes":30})"},
      {"external_order.not_collect", "{}"},
      {"external_order.courier_assign", R"({"courierName":"Gio"})"},
      {"external_order.pick_claim", "{}"},
      {"external_order.pick_release", "{}"},
      {"external_order.pick_update", "{}"},
  };
  // One real order is in the store, so the lookups below fail on the id and not because there is
  // nothing to search.
  receive("known");
  for (const auto& [type, more] : commands) {
    EXPECT_EQ(refusal(type, about("ghost", more)), "NOT_FOUND: external order ghost not found") << type;
  }
  // A request names no id in its refusal: it may come back from the platform long after.
  EXPECT_EQ(refusal("external_order.request_ready_soon", about("ghost")),
            "NOT_FOUND: external order not found");
  // The one event is the receipt of "known", so none of the refused commands has written anything.
  EXPECT_EQ(rows("SELECT COUNT(*) FROM order_events"), "1");
}

TEST_F(PlatformInbox, ALocalOrderThatIsGoneIsNeitherOpenNorFinished) {
  accept("a");
  accept("b", R"({"paymentType":"cash_on_delivery"})");
  sync("b", "ready");
  // Both rows now point at a local order that does not exist, while the two real orders stay
  // behind with nothing leading to them.
  tamper("UPDATE external_orders SET local_order_id = 'gone'");
  EXPECT_EQ(refusal("external_order.redact", about("a")),
            "ILLEGAL_STATE: external order has not reached a terminal state");
  // The external order alone gets an event. With the local order in place there would be something
  // to settle there too, but here the command must neither fail nor touch the orders, which both
  // stay open.
  EXPECT_EQ(types_of(submit("external_order.cancel", about("a"))), "external_order.cancelled");
  EXPECT_EQ(types_of(submit("external_order.not_collect", about("b"))), "external_order.not_collected");
  EXPECT_EQ(rows("SELECT status FROM orders"), "open\nopen");
}

TEST_F(PlatformInbox, AnOrderWithoutABrandOfItsOwnReadsAndIsHandledLikeAnyOther) {
  // The brand stands on the line instead of on the order, so the row's own column is NULL.
  const auto each_line_its_own = R"({"brand":null,"items":[
      {"externalId":"l1","catalogItemId":"burger","brand":"house","name":"Burger","qty":2,"unitPriceMinor":1300}]})";
  receive("a", each_line_its_own);
  receive("b", each_line_its_own);
  receive("c");
  EXPECT_EQ(rows("SELECT id FROM external_orders WHERE brand IS NULL"), "a\nb");

  EXPECT_EQ(must(queries::pending_external_orders(db(), false)).size(), 3);
  // A missing brand reads as an empty text and not as null.
  EXPECT_EQ(view("a")["brand"], "");
  const auto order = made(submit("external_order.accept", about("a")), "localOrderId");
  submit("external_order.reject", about("b", R"({"reason":"closing"})"));
  // The accepted order's line takes its brand from the platform's line, since the order has none
  // to offer.
  EXPECT_EQ(rows("SELECT brand FROM order_items WHERE order_id = ?1", order), "house");
  // With the flag set, the accepted and the rejected order stay in the list beside the one still
  // pending.
  EXPECT_EQ(must(queries::pending_external_orders(db(), true)).size(), 3);
}

TEST_F(PlatformInbox, TheLiveOrdersAreThoseStillInPlayAndALocalOrderFindsItsOwn) {
  const auto ids = [](const std::vector<ExternalOrderView>& views) {
    std::string found;
    for (const auto& view : views) found += view.id + " ";
    return found;
  };
  const auto done = accept("done");
  sync("done", "picked_up");
  sync("done", "completed");
  receive("turned-down");
  submit("external_order.reject", about("turned-down", R"({"reason":"closing"})"));
  const auto called_off = accept("called-off");
  submit("external_order.cancel", about("called-off", R"({"reason":"no courier"})"));
  const auto cooking = accept("cooking");
  const auto out = accept("out", R"({"deliveredBy":"venue"})");
  sync("out", "picked_up");
  // This order arrives before "first" but has four minutes more to be answered, and the list puts
  // the nearer deadline ahead.
  receive("waiting", R"({"acceptDeadline":"2026-03-14T12:05:00.000Z"})");
  receive("first", R"({"acceptDeadline":"2026-03-14T12:01:00.000Z"})");

  // The full list's order, less what has ended.
  std::string still_in_play;
  for (const auto& view : must(queries::pending_external_orders(db(), true))) {
    if (view.id != "done" && view.id != "turned-down" && view.id != "called-off")
      still_in_play += view.id + " ";
  }
  EXPECT_EQ(ids(must(queries::live_external_orders(db()))), still_in_play);
  EXPECT_TRUE(still_in_play.starts_with("first waiting ")) << still_in_play;
  // Comparing lengths proves that "cooking" and "out" are both there without fixing which of the
  // two comes first.
  EXPECT_EQ(still_in_play.size(), std::string("first waiting cooking out ").size());

  // The lookup by local order is not limited to live orders: the completed and the cancelled one
  // are found too, and read just as they do by their own id.
  for (const auto& [local, id] :
       {std::pair{done, "done"}, {called_off, "called-off"}, {cooking, "cooking"}}) {
    const auto found = must(queries::external_order_of_local_order(db(), local));
    ASSERT_TRUE(found) << id;
    EXPECT_EQ(found->id, id);
    EXPECT_EQ(json::to_value(*found), view(id));
  }
  // An unknown local order gives an empty result and not an error.
  EXPECT_FALSE(must(queries::external_order_of_local_order(db(), "nobody's")));
  EXPECT_EQ(must(queries::external_order_of_local_order(db(), out))->id, "out");
}

TEST_F(PlatformInbox, TheStoredOrderFillsWhatTheRowDoesNotHold) {
  accept("a",
         R"({"itemsTotalMinor":4000,"feesMinor":300,"readyBy":"2026-03-10T12:30:00Z","deliveredBy":"venue",
      "isTest":true,"remake":["z"],"platformBrand":["TB"],"orderType":"take_away","channel":"takeaway"})");
  receive("b", R"({"itemsTotalMinor":4000})");
  receive("c", R"({"itemsTotalMinor":4000})");
  receive("d");
  // The delta goes to "a", "c" and "d" but not to "b", and the stray brace makes the payload of
  // "c" unreadable. The order number reaches "a" alone, the one order that was accepted and so has
  // a local order.
  tamper(R"(UPDATE external_orders SET picked_delta_minor = -250 WHERE id IN ('a', 'c', 'd');
            UPDATE external_orders SET payload = payload || ' }' WHERE id = 'c';
            UPDATE orders SET order_number = 42)");

  const auto a = view("a");
  // The payload's 4000 less the row's 250.
  EXPECT_EQ(a["itemsTotalMinor"], 3750);
  EXPECT_EQ(a["pickedDeltaMinor"], -250);
  EXPECT_EQ(a["totalMinor"], 2600) << "the stored total already carries any delta";
  EXPECT_EQ(a["localOrderNumber"], "42");
  // The one-element arrays of `remake` and `platformBrand` come back as objects, with the element
  // as their id or key.
  EXPECT_EQ(
      json::Value(Array{a["feesMinor"], a["readyBy"], a["deliveredBy"], a["isTest"], a["remake"],
                        a["platformBrand"], a["orderType"]})
          .dump(),
      R"([300,"2026-03-10T12:30:00Z","venue",true,{"originalExternalId":"z"},{"key":"TB"},"take_away"])");
  // Without a delta the stored sum is passed on unchanged. "d" below has a delta but no sum to
  // apply it to, so it stays null instead of turning into -250.
  EXPECT_EQ(view("b")["itemsTotalMinor"], 4000);
  EXPECT_TRUE(view("b")["localOrderNumber"].is_null());
  EXPECT_TRUE(view("d")["itemsTotalMinor"].is_null());

  // Text after the order is no order: the row still reads, with nothing of what the payload held.
  const auto c = view("c");
  EXPECT_EQ(c["customerName"], "Nino") << "a column of the row";
  // Members with a fallback show it: "delivery", false, an empty list, "notReported". The others
  // are null, among them the items total, although the unreadable text held 4000 and the row has a
  // delta.
  EXPECT_EQ(json::Value(Array{c["orderType"], c["isTest"], c["items"], c["promotions"], c["itemsTotalMinor"],
                              c["deliveryAddress"], c["platformBrand"], c["remake"], c["readyBy"],
                              c["deliveredBy"], c["feesMinor"]})
                .dump(),
            R"(["delivery",false,[],{"state":"notReported"},null,null,null,null,null,null,null])");
}

TEST_F(PlatformInbox, EachStoredTextThatDoesNotReadLeavesOnlyItselfEmpty) {
  accept("a");
  submit("external_order.pick_claim", about("a"));
  submit("external_order.pick_update", about("a", R"({"packed":[["l1",1]],"unavailable":["l1"]})"));
  submit("external_order.request_ready_soon", about("a"));
  // Two texts are cut off in the middle and one is NULL, while their neighbours in the same rows
  // stay whole. A reader that gave up at the first bad text would lose those as well.
  tamper(R"(UPDATE external_orders SET decision_request = '{"requestId":"r","action":"acc',
                                       state_history = NULL;
            UPDATE external_order_picking SET packed = '[{"externalId":')");
  const auto a = view("a");
  // The broken decision request is left out altogether, whereas the broken lists below read as
  // empty ones.
  EXPECT_FALSE(a.find("decisionRequest"));
  EXPECT_TRUE(a["readySoon"]["requestId"].string());
  EXPECT_EQ(a["stateHistory"].dump(), "[]");
  EXPECT_EQ(a["picking"]["packed"].dump(), "[]");
  EXPECT_EQ(a["picking"]["unavailable"].dump(), R"(["l1"])");
  EXPECT_EQ(a["picking"]["pickerDeviceId"], "master");

  // Releasing clears who is picking and since when but keeps what was found, so the next picker
  // does not start over.
  submit("external_order.pick_release", about("a"));
  const auto released = view("a")["picking"];
  EXPECT_TRUE(released["pickerStaffId"].is_null());
  EXPECT_TRUE(released["pickerDeviceId"].is_null());
  EXPECT_TRUE(released["claimedAt"].is_null());
  EXPECT_EQ(released["unavailable"].dump(), R"(["l1"])");
  receive("b");
  // An order that nobody has claimed has no picking at all, unlike a released one, which keeps its
  // object with empty members.
  EXPECT_TRUE(view("b")["picking"].is_null());
}

TEST_F(PlatformInbox, AnOrderFirstReadyWhenItsFirstReadyStampSaysSo) {
  // The first entry whose state is exactly "ready" decides. Bare strings, "READY" and entries with
  // a missing or numeric state are passed over, and 12:05 at +04:00 becomes 08:05 UTC. If that
  // first entry has no readable time the answer is empty, even when a later one has a time. A
  // history that is not an array, or is cut short, gives nothing either.
  const std::pair<std::string_view, std::optional<std::string_view>> histories[] = {
      {R"(["accepted",{"state":"ready","at":"2026-03-10T12:05:00+04:00"},{"state":"ready","at":"2026-03-10T12:09:00Z"}])",
       "2026-03-10T08:05:00.000Z"},
      {R"([{"state":"READY","at":"2026-03-10T12:00:00Z"},{"at":"2026-03-10T12:01:00Z"},{"state":1},
          {"state":"ready","at":"2026-03-10 12:05:00z"}])",
       "2026-03-10T12:05:00.000Z"},
      {R"([{"state":"ready"},{"state":"ready","at":"2026-03-10T12:09:00Z"}])", std::nullopt},
      {R"([{"state":"ready","at":"five past"}])", std::nullopt},
      {R"({"state":"ready","at":"2026-03-10T12:09:00Z"})", std::nullopt},
      {"[", std::nullopt},
  };
  for (const auto& [history, ready_at] : histories) {
    const auto ready = queries::ready_time_from_state_history(history);
    EXPECT_EQ(ready ? std::optional(timestamp(*ready)) : std::nullopt, ready_at) << history;
  }
}

TEST_F(PlatformInbox, TheLiveInboxCostsTheSameHoweverManyOrdersWereHandled) {
  const auto handle = [&](int count) {
    for (int index = 0; index < count; ++index) {
      // The time keeps ids apart between calls and the index within one, so no order is received
      // twice.
      const auto id = fmt::format("{}-{}", timestamp(clock.now()), index);
      receive(id);
      submit("external_order.reject", about(id, R"({"reason":"closing"})"));
      clock.advance(std::chrono::seconds(1));
    }
  };
  const auto cost_of_the_inbox = [&] {
    receive(timestamp(clock.now()));
    clock.advance(std::chrono::seconds(1));
    // The observer holds its own share of the sums, which add up the cost of whatever statements
    // the query runs.
    const auto costs = std::make_shared<db::StatementCost>(db::StatementCost{});
    db().observe([costs](const db::StatementCost& run) {
      costs->full_scan_steps += run.full_scan_steps;
      costs->automatic_index_rows += run.automatic_index_rows;
      costs->machine_steps += run.machine_steps;
    });
    EXPECT_EQ(must(queries::pending_external_orders(db(), false)).size(), 1);
    // The observer is removed before the order is rejected, or that command's statements would be
    // counted with the inbox.
    db().observe(nullptr);
    // The clock has moved on a second since the order was named after it, so going back a second
    // gives its id again. Rejecting it leaves the inbox empty for the next measurement, which
    // again expects exactly one order.
    submit("external_order.reject",
           about(timestamp(clock.now() - std::chrono::seconds(1)), R"({"reason":"x"})"));
    return *costs;
  };

  // One order is handled before the first measurement, so neither run starts from an inbox without
  // a past.
  handle(1);
  const auto early = cost_of_the_inbox();
  handle(300);
  const auto late = cost_of_the_inbox();
  EXPECT_EQ(late.full_scan_steps, 0);
  EXPECT_EQ(late.automatic_index_rows, 0);
  // By now 302 orders have been handled against 1 before, and the step counts must be equal, not
  // merely close: a single extra step for an old order fails the test.
  EXPECT_EQ(late.machine_steps, early.machine_steps);
}

}  // namespace
}  // namespace tessaron::test
