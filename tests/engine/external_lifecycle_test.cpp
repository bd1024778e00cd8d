/*
 * Drives platform orders through the engine's commands, from receipt to redaction, and checks what
 * each step returns, writes or refuses. A test brings an order to some state with receive, accept
 * and sync, picks the acting role with act_as, then sends the command in question. Outcomes are
 * compared as text: refusal yields the error's code and message, or "(accepted)" if the command
 * went through. Rows read by SQL then show what a step left behind, one per line with columns
 * split by a bar. A role stays in force until the next act_as, so the order of those calls
 * matters.
 */
#include "support/engine/external_order_test.h"

namespace tessaron::test {
namespace {

using json::Object;

class ExternalLifecycle : public ExternalOrderTest {
 protected:
  /// The intake service sends each command under an id of its own making, so that a retry is known.
  engine::Execution deliver(std::string type, const std::string& command_id, Payload payload) {
    // The id is overwritten after the command is built, so two calls with one id look to the
    // engine like a single command sent twice.
    auto sent = command(std::move(type), std::move(payload));
    sent.command_id = command_id;
    return must(engine->execute(sent));
  }

  // Looks at the last event alone, so a void is found only if it closes the batch. The batch must
  // hold at least one event.
  std::string void_of(const engine::Events& events) {
    if (events.back().type != "order.voided") return "(no void)";
    return events.back().payload.dump();
  }
};

TEST_F(ExternalLifecycle, AnOrderDeliveredTwiceIsTakenOnce) {
  // Same id and same contents: the second call succeeds, but is marked as a duplicate and hands
  // back the first call's event instead of making a new one.
  const auto first = deliver("external_order.receive", "extord-receive-a", offer("a"));
  const auto again = deliver("external_order.receive", "extord-receive-a", offer("a"));
  EXPECT_FALSE(first.duplicate);
  EXPECT_TRUE(again.duplicate);
  EXPECT_EQ(again.events.front().event_id, first.events.front().event_id);
  // After a reconnect the bridge may send it once more, as a new command and with other contents.
  EXPECT_EQ(refusal("external_order.receive", offer("a", R"({"totalMinor":1,"customerName":"Other"})")),
            "ILLEGAL_STATE: external order already received");

  // By now the order is accepted, yet the retry under the old id still succeeds, while a fresh
  // command for the same step is refused. A known id is therefore answered before the order's
  // state is judged.
  const auto accepted = deliver("external_order.accept", "extord-accept-a", about("a"));
  EXPECT_TRUE(deliver("external_order.accept", "extord-accept-a", about("a")).duplicate);
  EXPECT_EQ(refusal("external_order.accept", about("a")), "ILLEGAL_STATE: external order is accepted");
  EXPECT_EQ(refusal("external_order.reject", about("a", R"({"reason":"late"})")),
            "ILLEGAL_STATE: external order is accepted");

  // Five further attempts were made after the two that counted, and none of them added an event to
  // the log.
  EXPECT_EQ(rows("SELECT type, COUNT(*) FROM order_events WHERE type LIKE 'external_order.%' GROUP BY type"),
            "external_order.accepted|1\nexternal_order.received|1");
  // Total and name are those of the first offer; the refused one with total 1 and name "Other"
  // changed nothing.
  EXPECT_EQ(rows("SELECT status, total_minor, customer_name FROM external_orders"), "accepted|2600|Nino");
  const auto order = made(accepted.events, "localOrderId");
  EXPECT_EQ(rows("SELECT id FROM orders"), order);
  EXPECT_EQ(total(order), 2600);
}

TEST_F(ExternalLifecycle, AnAcceptNeedsAnOrderThatStillReads) {
  EXPECT_EQ(refusal("external_order.accept", about("gone")), "NOT_FOUND: external order gone not found");
  EXPECT_EQ(refusal("external_order.reject", about("gone", R"({"reason":"x"})")),
            "NOT_FOUND: external order gone not found");
  receive("a");
  // The stored text stays valid JSON but lacks a required field. It is 23 characters long, so the
  // parser notices the gap at the closing brace, which is the column 23 in the message.
  tamper(R"(UPDATE external_orders SET payload = '{"externalOrderId":"a"}')");
  EXPECT_EQ(refusal("external_order.accept", about("a")),
            "INVARIANT: stored external order does not parse: missing field `platform` at line 1 column 23");
  // A failed accept must leave no half-done work: the order is still pending, is linked to no
  // local order, and none was opened.
  EXPECT_EQ(rows("SELECT status, local_order_id FROM external_orders"), "pending|NULL");
  EXPECT_EQ(rows("SELECT COUNT(*) FROM orders"), "0");
}

// Here "p" is received but never accepted, and "gone" was never received, so each row meets either
// a wrong state or a missing order.
TEST_F(ExternalLifecycle, EachCommandFitsOnlyItsOrdersState) {
  receive("p");
  struct Case {
    const char* type;
    const char* id;
    const char* more;
    const char* outcome;
  };
  const Case cases[] = {
      {"external_order.request_ready_soon", "gone", "{}", "NOT_FOUND: external order not found"},
      {"external_order.request_cancel", "gone", R"({"reason":"x"})", "NOT_FOUND: external order not found"},
      {"external_order.request_cancel", "p", R"({"reason":"x"})",
       "ILLEGAL_STATE: only an accepted order can be cancelled — a new one is rejected"},
      {"external_order.status_sync", "gone", R"({"state":"ready"})",
       "NOT_FOUND: external order gone not found"},
      {"external_order.status_sync", "p", R"({"state":"ready"})", "ILLEGAL_STATE: external order is pending"},
      {"external_order.courier_assign", "gone", "{}", "NOT_FOUND: external order gone not found"},
      {"external_order.cancel", "gone", "{}", "NOT_FOUND: external order gone not found"},
      {"external_order.redact", "p", "{}", "ILLEGAL_STATE: external order has not reached a terminal state"},
      // Only the intake service may report on a request, and it is asked before the payload is read.
      {"external_order.ready_soon_sent", "p", "{}",
       "FORBIDDEN: only the master intake service resolves requests"},
      {"external_order.ready_soon_failed", "p", "{}",
       "FORBIDDEN: only the master intake service resolves requests"},
      {"external_order.cancel_failed", "p", "{}",
       "FORBIDDEN: only the master intake service resolves requests"},
  };
  // The command type is printed on a mismatch, since the loop would not otherwise tell which row
  // failed.
  for (const auto& [type, id, more, outcome] : cases)
    EXPECT_EQ(refusal(type, about(id, more)), outcome) << type;

  // With the intake role the same two commands get past the role check, and now fail because no
  // request "r" is open on this order.
  act_as("intake-bridge");
  EXPECT_EQ(refusal("external_order.ready_soon_sent", about("p", R"({"requestId":"r","sentAt":"now"})")),
            "ILLEGAL_STATE: that almost ready request is no longer open");
  EXPECT_EQ(refusal("external_order.cancel_failed", about("p", R"({"requestId":"r","error":"x"})")),
            "ILLEGAL_STATE: that cancel request is no longer open");
  // SQLite yields 1 for a true comparison, so the row is still pending and its two timestamps are
  // equal.
  EXPECT_EQ(rows("SELECT status, updated_at = received_at FROM external_orders"), "pending|1");
}

TEST_F(ExternalLifecycle, ItsLinesAreStampedAsThePlatformsOwn) {
  set("dayparts", R"([{"id":"lunch","start":"11:00","end":"15:00"}])");
  // The total fits two bags with the modifier charged on each: (15 + 5) * 2 = 40. The original
  // price delta of 9 takes no part; it would give 48.
  const auto events = submit("external_order.receive", offer("a", R"({"totalMinor":40,"items":[
      {"externalId":"1","catalogItemId":"bag","name":"Bag","qty":2,"unitPriceMinor":15,
       "modifiers":[{"name":"Paper","priceDeltaMinor":5,"priceDeltaOriginalMinor":9}]}]})"));
  const auto accepted = submit("external_order.accept", about("a"));
  // Packaging goes to no kitchen, so an order of it alone fires no ticket.
  EXPECT_EQ(types_of(accepted), "external_order.accepted order.opened item.added");
  // Taking the last event relies on the sequence checked just above, where item.added closes the
  // batch.
  const auto line = accepted.back().payload;
  // This has to be an ASSERT, as front() on the next line needs an element to be there.
  ASSERT_EQ(line["modifiers"].elements().size(), 1u);
  const auto& modifier = line["modifiers"].elements().front();
  // The id is made on acceptance, so only its presence can be checked. The platform sends just a
  // name and a price, hence the fixed "external" for both group and modifier.
  EXPECT_FALSE(modifier["id"].string_or().empty());
  // dump() keeps the JSON quotes, so the comparison also tells the number 5 from the string "5".
  EXPECT_EQ(fmt::format("{} {} {} {} {}", modifier["groupId"].dump(), modifier["modifierId"].dump(),
                        modifier["kind"].dump(), modifier["name"].dump(), modifier["priceDeltaMinor"].dump()),
            R"("external" "external" "add" "Paper" 5)");
  EXPECT_EQ(line["daypart"], "lunch");
  EXPECT_EQ(line["toGo"], true);
  EXPECT_EQ(line["noKitchen"], true);
  EXPECT_EQ(line["nameI18n"], R"({"en":"Bag"})");
  EXPECT_EQ(line["lineTotalMinor"], 40);
  EXPECT_EQ(rows("SELECT order_number, status FROM orders"), "NULL|open");
}

TEST_F(ExternalLifecycle, ItSellsWhatThePlatformSoldAtThePlatformsPrice) {
  const auto order = open_order();
  // The same dish is refused to the venue's own order first, which proves that the platform's
  // order below gets past a stop that is really in force.
  EXPECT_THAT(refusal("item.add", entry(order, "pie")), testing::HasSubstr("sold out"));
  // The lines add up to the total: 2 * 650 + 400 = 1700.
  accept("a", R"({"totalMinor":1700,"items":[
      {"externalId":"1","catalogItemId":"pie","name":"Pie","qty":2,"unitPriceMinor":650},
      {"externalId":"2","catalogItemId":"retired","name":"Old special","qty":1,"unitPriceMinor":400}]})");
  // Excluding the locally opened order leaves just the platform's lines. Both carry the price they
  // were sent with and both went to the kitchen.
  EXPECT_EQ(rows("SELECT catalog_item_id, unit_price_minor, line_total_minor, status FROM order_items "
                 "WHERE order_id != ?1 ORDER BY catalog_item_id",
                 order),
            "pie|650|1300|fired\nretired|400|400|fired");
}

TEST_F(ExternalLifecycle, EveryLaterEventNamesTheLocalOrder) {
  receive("p");
  // Before acceptance there is no local order to name, so the event's order id is empty.
  EXPECT_FALSE(
      submit("external_order.courier_assign", about("p", R"({"courierName":"Ann"})")).front().order_id);
  // The schedule is needed for set_prep_lead further down, which refuses an order without one.
  const auto order = accept("a", R"({"scheduledFor":"2026-03-11T19:00:00Z"})");
  // A braced list is evaluated from left to right, so the courier is assigned before the state is
  // synced.
  std::vector<engine::Events> later = {
      submit("external_order.courier_assign", about("a", R"({"courierEtaAt":"soon"})")),
      sync("a", "in_preparation"),
  };
  act_as("kds");
  later.push_back(submit("external_order.request_ready_soon", about("a")));
  later.push_back(submit("external_order.set_prep_lead", about("a", R"({"prepLeadMinutes":30})")));
  for (const auto& events : later) EXPECT_EQ(events.front().order_id, order) << events.front().type;
}

TEST_F(ExternalLifecycle, APlatformCancelAfterTheVenuesFailedRequestIsThePlatformsOwn) {
  accept("a");
  sync("a", "ready");
  act_as("manager");
  // The request is known by the id of the command that made it; the report of its failure has to
  // quote that id.
  const auto request_id =
      submit("external_order.request_cancel", about("a", R"({"reason":"no buns"})")).front().command_id;
  act_as("intake-bridge");
  submit("external_order.cancel_failed", about("a", Object{{"requestId", request_id}, {"error", "refused"}}));
  // The void carries the platform's reason and the intake service's id. Neither the manager nor
  // "no buns" shows up, because that request had already failed.
  EXPECT_EQ(void_of(submit("external_order.cancel", about("a", R"({"reason":"closed early"})"))),
            R"({"reason":"platform_cancelled: closed early","voidedByStaffId":"intake-bridge"})");
  EXPECT_EQ(rows("SELECT e.status, e.end_reason, o.status FROM external_orders e JOIN orders o ON o.id = "
                 "e.local_order_id"),
            "cancelled|platform_cancelled: closed early|voided");
  // What has ended takes no more decisions, and no more cancels.
  EXPECT_EQ(refusal("external_order.status_sync", about("a", R"({"state":"ready"})")),
            "ILLEGAL_STATE: external order is cancelled");
  EXPECT_EQ(refusal("external_order.not_collect", about("a")), "ILLEGAL_STATE: external order is cancelled");
}

TEST_F(ExternalLifecycle, ACancelRequestNamesWhoMayAgreeToIt) {
  accept("a");
  sync("a", "ready");
  act_as("waiter");
  // The raw result is kept here because the permission is a field of the error and not part of its
  // text. The ASSERT guards the reads of error() that follow.
  const auto asked = attempt("external_order.request_cancel", about("a", R"({"reason":"no buns"})"));
  ASSERT_FALSE(asked);
  EXPECT_EQ(outcome_text(asked.error()), "APPROVAL_REQUIRED: cancelling a platform order requires approval");
  EXPECT_EQ(asked.error().permission, "order.void");
  // An approval that is present but has a wrong PIN gets its own message, different from the one
  // for a missing approval.
  EXPECT_EQ(refusal("external_order.request_cancel",
                    about("a", fill(R"({"reason":"no buns","approval":$})", approval_by("manager", "9999")))),
            "APPROVAL_REQUIRED: approver's PIN invalid");
  // Neither refusal may leave a request behind for the platform to act on.
  EXPECT_EQ(rows("SELECT cancel_request FROM external_orders"), "NULL");
}

TEST_F(ExternalLifecycle, AFailureIsExplainedInAtMostFourThousandBytes) {
  accept("a");
  const auto request_cancel = [&] {
    act_as("manager");
    return submit("external_order.request_cancel", about("a", R"({"reason":"x"})")).front().command_id;
  };
  // Repeats a string and not a char, because the letter under test takes two bytes in UTF-8.
  const auto fail = [&](const std::string& request_id, std::size_t count, std::string_view letter) {
    act_as("intake-bridge");
    std::string error;
    for (std::size_t i = 0; i < count; ++i) error += letter;
    return refusal("external_order.cancel_failed",
                   about("a", Object{{"requestId", request_id}, {"error", error}}));
  };
  // Bytes are counted, not letters: 2000 letters of two bytes make exactly 4000 and pass, while
  // 2001 make 4002 and fail. The argument runs before the body, so the manager asks first and the
  // bridge answers after.
  EXPECT_EQ(fail(request_cancel(), 2000, "\u00e9"), "(accepted)");
  // The accepted failure settled the earlier request, so a new one is needed for the two reports
  // that are too long.
  const auto open = request_cancel();
  EXPECT_EQ(fail(open, 2001, "\u00e9"), "INVARIANT: a cancel failure needs a bounded explanation");
  EXPECT_EQ(fail(open, 4001, "x"), "INVARIANT: a cancel failure needs a bounded explanation");
}

TEST_F(ExternalLifecycle, AMissedCollectionVoidsOnlyAnOpenUnpaidOrder) {
  EXPECT_EQ(refusal("external_order.not_collect", about("gone")), "NOT_FOUND: external order gone not found");
  receive("pending");
  EXPECT_EQ(refusal("external_order.not_collect", about("pending")),
            "ILLEGAL_STATE: external order is pending");

  accept("cash", R"({"paymentType":"cash_on_delivery"})");
  sync("cash", "ready");
  act_as("waiter");
  EXPECT_EQ(void_of(submit("external_order.not_collect", about("cash", R"({"reason":"nobody came"})"))),
            R"({"reason":"not_collected: nobody came","voidedByStaffId":"waiter"})");
  // The waiter's words go into the void alone; the external order keeps the bare reason.
  EXPECT_EQ(rows("SELECT status, end_reason FROM external_orders WHERE id = 'cash'"),
            "cancelled|not_collected");

  act_as("owner");
  // Paid in full, the local order is closed. The missed collection still cancels the external
  // order, but there is nothing open left to void.
  pay(accept("settled", R"({"paymentType":"cash_on_delivery"})"), 2600);
  sync("settled", "ready");
  EXPECT_EQ(void_of(submit("external_order.not_collect", about("settled"))), "(no void)");
  EXPECT_EQ(rows("SELECT e.status, o.status FROM external_orders e JOIN orders o ON o.id = e.local_order_id "
                 "WHERE e.id = 'settled'"),
            "cancelled|closed");
}

TEST_F(ExternalLifecycle, OnlyAFinishedOrderGivesUpItsPersonalData) {
  receive("pending");
  receive("turned-down");
  submit("external_order.reject", about("turned-down", R"({"reason":"closing"})"));
  const auto voided = accept("voided");
  // Only the local order is voided here, and that is enough for the external one to count as
  // finished.
  submit("order.void", Object{{"orderId", voided}, {"reason", "burnt"}});
  const std::pair<const char*, std::string> cases[] = {
      {"pending", "ILLEGAL_STATE: external order has not reached a terminal state"},
      {"turned-down", "(accepted)"},
      {"voided", "(accepted)"},
      {"gone", "NOT_FOUND: external order gone not found"},
  };
  for (const auto& [id, outcome] : cases)
    EXPECT_EQ(refusal("external_order.redact", about(id)), outcome) << id;
  // The refused redaction left the pending order's name in place.
  EXPECT_EQ(rows("SELECT id FROM external_orders WHERE customer_name IS NULL ORDER BY id"),
            "turned-down\nvoided");
  // A courier may still be named after the end; the platform tells what it tells.
  EXPECT_EQ(refusal("external_order.courier_assign", about("turned-down", R"({"courierName":"Ann"})")),
            "(accepted)");
}

}  // namespace
}  // namespace tessaron::test
