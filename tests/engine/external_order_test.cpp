/*
 * Covers how a platform order is taken in, priced, shown in the inbox, moved along, ended and
 * stripped of personal data. Commands go in through submit or refusal; results are read back
 * through SQL, through the inbox query, and through view, which gives one order as the client
 * would see it. Several tests depend on time: the clock moves only when a test advances it, so
 * deadlines and timelines can be stated exactly. Order lines are written either as objects or as
 * arrays whose places stand for the fields, and both forms have to work.
 */
#include "queries/external_order.h"

#include "projection/read_model.h"
#include "queries/stock.h"
#include "support/engine/external_order_test.h"

namespace tessaron::test {
namespace {

using json::Object;

class ExternalOrder : public ExternalOrderTest {
 protected:
  // Ids are joined without a separator, so tests of the inbox use one-letter ids and can read the
  // sequence straight from the string.
  std::string inbox(bool include_handled) {
    std::string ids;
    for (const auto& order : must(queries::pending_external_orders(db(), include_handled))) ids += order.id;
    return ids;
  }

  /// The tables, the log included, in which a text can be found.
  std::string tables_holding(std::string_view text) {
    // Table names come from the schema itself, so a table added later is searched as well. The
    // result is empty when no table holds the text; the match is case-sensitive.
    std::string found;
    for (const auto& table :
         must(db().all<std::string>("SELECT name FROM sqlite_schema WHERE type = 'table'"))) {
      if (rows("SELECT * FROM " + table).contains(text)) found += table + " ";
    }
    return found;
  }
};

TEST_F(ExternalOrder, IsTakenOnceAndAsItCame) {
  // The currency comes in lower case with a trailing blank. It still matches the venue's EUR, yet
  // the event keeps the payload exactly as sent.
  const auto sent = offer("a", R"({"currency":"eur ","remake":{"originalExternalId":"z","by":"hand"}})");
  set("venue.currency", "EUR");
  EXPECT_EQ(submit("external_order.receive", sent).front().payload, sent);
  EXPECT_EQ(refusal("external_order.receive", offer("a", R"({"totalMinor":1})")),
            "ILLEGAL_STATE: external order already received");
  EXPECT_EQ(rows("SELECT id, status, total_minor FROM external_orders"), "a|pending|2600");

  submit("external_order.accept", about("a"));
  EXPECT_EQ(refusal("external_order.accept", about("a")), "ILLEGAL_STATE: external order is accepted");
  EXPECT_EQ(rows("SELECT COUNT(*) FROM orders"), "1");
}

TEST_F(ExternalOrder, ANonsensicalOneIsRefused) {
  set("venue.currency", "EUR");
  // In the array form of a line the fifth place is the quantity and the sixth the price; the two
  // numbers fill the quantities.
  const auto with_quantities = [](i64 first, i64 second) {
    return fill(R"({"items":[["a",null,null,"A",$,1],["b",null,null,"B",$,1]]})", first, second);
  };
  // With quantities 10000 and 0 the message is about the zero, so every line is checked for a
  // positive quantity before the upper limit is applied. The currency is named as USD although it
  // was sent in lower case.
  const std::pair<std::string, std::string> cases[] = {
      {R"({"items":[]})", "external order needs items and a non-negative total"},
      {R"({"totalMinor":-1})", "external order needs items and a non-negative total"},
      {with_quantities(10000, 0), "item qty must be positive, prices non-negative"},
      {with_quantities(1, 10000), "item qty may not exceed 9999"},
      {R"({"brand":null})", "every line needs a brand when the order carries none"},
      {R"({"currency":"usd"})", "order is priced in USD; this venue's books are in EUR"},
      {R"({"source":1})", "invalid external_order.receive payload: unknown field `source`"},
  };
  for (const auto& [more, message] : cases) {
    // Only the start is compared, which leaves the rest of a message free to say more.
    EXPECT_THAT(refusal("external_order.receive", offer("a", more)),
                testing::StartsWith("INVARIANT: " + message));
  }
}

TEST_F(ExternalOrder, AcceptingOpensAnOrderAtThePlatformsPricesAndFiresIt) {
  set("stations", R"([{"id":"grill"},{"id":"bar"}])");
  set("routing", R"([{"match":{"catalogItemId":"beer"},"stationId":"bar"}])");
  // Each line stands for one case: routed to the bar, unknown to the catalogue, packaging, sold by
  // weight, and measured in a unit that is not a weight.
  receive("a", R"({"customerNote":"ring twice","items":[
      {"externalId":"1","catalogItemId":"beer","name":"Lager","qty":2,"unitPriceMinor":500},
      {"externalId":"2","name":"Special","qty":1,"unitPriceMinor":900,"note":"mild"},
      {"externalId":"3","catalogItemId":"bag","name":"Bag","qty":1,"unitPriceMinor":30},
      {"externalId":"4","catalogItemId":"olives","name":"Olives","qty":2,"unitPriceMinor":601,
       "measure":{"quantityMilli":500000,"unit":"g"}},
      {"externalId":"5","catalogItemId":"olives","name":"Brine","qty":3,"unitPriceMinor":100,
       "measure":{"quantityMilli":500000,"unit":"ml"}}]})");
  const auto events = submit("external_order.accept", about("a", R"({"prepTimeMinutes":20})"));

  // Five lines but two tickets: there is one for each station that has something to make.
  EXPECT_EQ(types_of(events),
            "external_order.accepted order.opened item.added item.added item.added item.added item.added "
            "ticket.fired ticket.fired");
  EXPECT_EQ(rows("SELECT tab_name, source, external_ref, order_number, customer_note FROM orders"),
            "bikes #A7|platform|a|NULL|ring twice");
  // For the olives 500000 thousandths of a gram are 0.5 kg for the whole line. It costs 2 * 601 =
  // 1202, so the price per kilo is 2404. The brine in millilitres stays a count: 3 * 100 = 300. A
  // line with no catalogue id gets one made from its external id, "ext:2".
  EXPECT_EQ(
      rows(R"(SELECT catalog_item_id, qty, qty_milli, measure, unit_price_minor, line_total_minor, status
                      FROM order_items ORDER BY id)"),
      "beer|2|2000|NULL|500|1000|fired\n"
      "ext:2|1|1000|NULL|900|900|fired\n"
      "bag|1|1000|NULL|30|30|no_kitchen\n"
      "olives|1|500|kg|2404|1202|fired\n"
      "olives|3|3000|NULL|100|300|fired");
  // Beer follows its routing rule to the bar; the lines that match no rule end up at the grill.
  EXPECT_EQ(rows("SELECT station FROM kds_tickets ORDER BY id"), "bar\ngrill");
  EXPECT_EQ(rows("SELECT status, prep_time_minutes, accepted_at FROM external_orders"),
            "accepted|20|2026-03-10T12:00:00.000Z");
}

TEST_F(ExternalOrder, WhatItHoldsOfTheShelfIsKnownByThePlatformsCode) {
  set("inventory.enabled", "true");
  // The unit must be tracked before the order is accepted for a reservation to be seen. Its key is
  // built from brand and item, as in "item:house:beer".
  submit("inventory.track", R"({"brand":"house","catalogItemId":"beer"})");
  receive("a", R"({"items":[
      {"externalId":"1","catalogItemId":"beer","name":"Lager","qty":2,"unitPriceMinor":500}]})");
  submit("external_order.accept", about("a", R"({"prepTimeMinutes":20})"));
  const auto held = must(queries::stock_reservations_of_unit(db(), "item:house:beer"));
  ASSERT_EQ(held.size(), 1U);
  // A platform order has no number of its own in the venue, so the display code is what staff can
  // find it by. Two beers are held as 2000 thousandths.
  EXPECT_EQ(held[0].order_number, std::nullopt);
  EXPECT_EQ(held[0].display_code, "A7");
  EXPECT_EQ(held[0].held_milli, 2000);
}

TEST_F(ExternalOrder, ItsTotalTellsHowModifiersAreCharged) {
  // With quantity 2, price 500 and a modifier of 100, a total of 1100 means the modifier is
  // charged once per line, and 1200 means once per piece. 1500 fits neither, and the charge per
  // piece is used.
  for (const auto& [total_minor, charged_minor] : {std::pair{1100, 1100}, {1200, 1200}, {1500, 1200}}) {
    // The total doubles as the id, which keeps the three orders apart.
    const auto order = accept(std::to_string(total_minor), fill(R"({"totalMinor":$,"items":[
        {"externalId":"1","name":"A","qty":2,"unitPriceMinor":500,"modifiers":[["Egg",100]]}]})",
                                                                total_minor));
    EXPECT_EQ(total(order), charged_minor);
  }
}

TEST_F(ExternalOrder, AmountsThatAreNoMoneyLeaveItPending) {
  // One such price fits a signed 64-bit integer, whose limit is about 9.22e18, but twice the price
  // does not. Here the quantity of 2 overflows the line; in the next order each line fits and
  // their sum does not.
  receive("a", R"({"items":[["1",null,null,"A",2,9000000000000000000]]})");
  receive(
      "b",
      R"({"items":[["1",null,null,"A",1,9000000000000000000],["2",null,null,"B",1,9000000000000000000]]})");
  EXPECT_EQ(refusal("external_order.accept", about("a")), "INVARIANT: line total is too large to be money");
  EXPECT_EQ(refusal("external_order.accept", about("b")), "INVARIANT: order total is too large to be money");
  // Taking the orders in does no such sum, so both were received, and the refused accept leaves
  // them waiting.
  EXPECT_EQ(inbox(false), "ab");
}

TEST_F(ExternalOrder, TheInboxPutsTheMostUrgentFirstAndSurvivesBadRows) {
  accept("a");
  clock.advance(std::chrono::minutes(1));
  receive("b");
  clock.advance(std::chrono::minutes(1));
  // No brand on the order is allowed here because the line brings its own, in the third place.
  receive("c",
          R"({"acceptDeadline":"2026-03-10T12:00:30Z","brand":null,"items":[["1",null,"house","A",1,5]]})");
  receive("d", R"({"acceptDeadline":"2026-03-10T11:00:00Z"})");
  // A reason of blanks counts as none. The refusal leaves the order pending, so the next reject
  // can succeed.
  EXPECT_EQ(refusal("external_order.reject", about("d", R"({"reason":" "})")),
            "INVARIANT: rejection needs a reason");
  submit("external_order.reject", about("d", R"({"reason":"closing"})"));

  // c came later than b, but it has a deadline and so goes first, even though that deadline has
  // already passed.
  EXPECT_EQ(inbox(false), "cb");
  // Handled orders follow the pending ones. The deadline of d is the earliest of all and does not
  // lift it, since it is already rejected.
  EXPECT_EQ(inbox(true), "cbad");
  EXPECT_EQ(view("c")["brand"], "");
  EXPECT_EQ(view("d")["endReason"], "closing");

  // Damages every row in three ways: a payload that does not parse, a history entry without
  // fields, and a request whose action is a number.
  tamper(
      "UPDATE external_orders SET payload = '{', state_history = '[{}]', decision_request = '{\"action\":1}'");
  const auto broken = view("b");
  // The sequence is unchanged with all payloads broken, so sorting does not rest on them.
  EXPECT_EQ(inbox(true), "cbad");
  EXPECT_EQ(broken["orderType"], "delivery");
  // What cannot be read is dropped piece by piece: the history becomes empty and the request is
  // left out, while the order itself is still shown.
  EXPECT_EQ(broken["stateHistory"].dump(), "[]");
  EXPECT_FALSE(broken.find("decisionRequest"));
}

TEST_F(ExternalOrder, TheThreeAnswersAboutPromotionsStayApart) {
  // A missing key, a null and an empty list mean different things: nothing was said, the answer is
  // not known, and no campaign applied. Reading null as missing would merge the first two.
  receive("a");
  receive("b", R"({"promotions":null})");
  receive("c", R"({"promotions":[]})");
  EXPECT_EQ(view("a")["promotions"].dump(), R"({"state":"notReported"})");
  EXPECT_EQ(view("b")["promotions"].dump(), R"({"state":"unresolved"})");
  EXPECT_EQ(view("c")["promotions"].dump(), R"({"campaigns":[],"state":"applied"})");
}

TEST_F(ExternalOrder, HandingItOverClearsTheKitchenAndKeepsItsTimeline) {
  accept("a");
  clock.advance(std::chrono::minutes(5));
  const auto ready_at = clock.now();
  sync("a", "ready");
  clock.advance(std::chrono::minutes(4));
  // The second "ready" comes four minutes later and is kept in the history, but the ready time
  // stays that of the first.
  sync("a", "ready");
  // Being ready on the platform does not touch the kitchen's ticket; only the handover does.
  EXPECT_EQ(rows("SELECT status FROM kds_tickets"), "new");
  sync("a", "picked_up");

  EXPECT_EQ(rows("SELECT status, kitchen_state FROM kds_tickets, kds_ticket_items"), "served|served");
  EXPECT_EQ(rows("SELECT group_concat(value ->> 'state') FROM external_orders, json_each(state_history)"),
            "pending,in_preparation,ready,ready,picked_up");
  EXPECT_EQ(queries::ready_time_from_state_history(rows("SELECT state_history FROM external_orders")),
            ready_at);
}

TEST_F(ExternalOrder, OnlyAnAcceptedPreOrderTakesAPrepLead) {
  accept("now");
  receive("later", R"({"scheduledFor":"2026-03-11T19:00:00Z"})");
  const auto lead = [&](const char* id, i64 minutes) {
    return refusal("external_order.set_prep_lead", about(id, Object{{"prepLeadMinutes", minutes}}));
  };
  // This order is still pending, yet the message is about the range, so the number is checked
  // before the state. The limit itself, 1440 minutes or one day, is accepted below.
  EXPECT_EQ(lead("later", 1441), "INVARIANT: prep lead must be 1 to 1440 minutes");
  EXPECT_EQ(lead("never", 30), "NOT_FOUND: external order never not found");
  EXPECT_EQ(lead("now", 30), "ILLEGAL_STATE: only a scheduled order has a prep lead");
  EXPECT_EQ(lead("later", 30), "ILLEGAL_STATE: external order is pending, not accepted");
  submit("external_order.accept", about("later"));
  EXPECT_EQ(lead("later", 1440), "(accepted)");
  EXPECT_EQ(view("later")["prepLeadMinutes"], 1440);
}

TEST_F(ExternalOrder, APlatformsCancellationVoidsOnlyAnOpenOrder) {
  receive("a");
  accept("b");
  pay(accept("c"), 2600);
  const auto cancel = [&](const char* id, const char* more) {
    return types_of(submit("external_order.cancel", about(id, more)));
  };
  // The caller is passed explicitly, so the role set for the rest of the test is unaffected. The
  // refusal leaves b open for the cancel that follows.
  EXPECT_EQ(refusal_of(engine->execute(command("external_order.cancel", about("b")),
                                       engine::Caller{"bar", DeviceRole::Terminal})),
            "FORBIDDEN: only the master intake service finalizes platform decisions");
  // Three states, three results: a has no local order to void, b has an open one, and c is already
  // paid and keeps its sale.
  EXPECT_EQ(cancel("a", R"({"reason":"unaccepted"})"), "external_order.cancelled");
  EXPECT_EQ(cancel("b", R"({"reason":"no courier"})"), "external_order.cancelled order.voided");
  EXPECT_EQ(cancel("c", "{}"), "external_order.cancelled");
  // A reason given before acceptance is stored as it is; after it, the platform's prefix is added,
  // and stands alone when no reason came.
  EXPECT_EQ(rows("SELECT end_reason FROM external_orders WHERE status = 'cancelled' ORDER BY id"),
            "unaccepted\nplatform_cancelled: no courier\nplatform_cancelled");
  EXPECT_EQ(refusal("external_order.cancel", about("b")),
            "ILLEGAL_STATE: external order is already cancelled");
}

TEST_F(ExternalOrder, OneThatNobodyCollectsIsASaleOnlyIfPrepaid) {
  accept("prepaid");
  accept("cash", R"({"paymentType":"cash_on_delivery"})");
  EXPECT_EQ(refusal("external_order.not_collect", about("cash")),
            "ILLEGAL_STATE: only a READY order can be marked not collected");
  for (const auto* id : {"prepaid", "cash"}) {
    sync(id, "ready");
    submit("external_order.not_collect", about(id));
  }
  // The prepaid order stays accepted and its local order open, since the money has been taken. The
  // unpaid one is cancelled and voided.
  EXPECT_EQ(rows(R"(SELECT e.id, e.status, e.end_reason, o.status
                      FROM external_orders e JOIN orders o ON o.id = local_order_id ORDER BY 1)"),
            "cash|cancelled|not_collected|voided\nprepaid|accepted|not_collected|open");
}

TEST_F(ExternalOrder, RedactionLeavesNoPersonalDataAnywhere) {
  receive("other", R"({"customerName":"Somebody Else"})");
  // Every personal value contains the same word, so a single search can show whether any of them
  // is left.
  const auto order = accept("a", R"({"customerName":"SECRET name","customerPhone":"SECRET phone",
      "customerNote":"SECRET note","deliveryAddress":{"street":"SECRET street"}})");
  submit("order.update", Object{{"orderId", order}, {"note", "SECRET door code"}});
  submit("external_order.courier_assign",
         about("a", R"({"courierName":"SECRET rider","courierPhone":"SECRET 5"})"));
  // An update with only the arrival time must not wipe the courier's name given before.
  submit("external_order.courier_assign", about("a", R"({"courierEtaAt":"soon"})"));
  EXPECT_EQ(view("a")["courierName"], "SECRET rider");
  EXPECT_EQ(refusal("external_order.redact", about("a")),
            "ILLEGAL_STATE: external order has not reached a terminal state");
  // Full payment finishes the order, which is what redaction was waiting for.
  pay(order, 2600);

  // The whole payload is an array here, so personal fields have no names and have to be found by
  // their place.
  submit("external_order.receive",
         R"(["array","bikes",null,null,"house","delivery","delivery",null,false,null,null,
      "prepaid","SECRET name","SECRET phone","SECRET note","venue",["SECRET street"],null,null,null,
      [["1",null,null,"A",1,5]],null,5])");
  submit("external_order.cancel", about("array"));

  // One order is redacted twice to show that a repeat is accepted and does no harm.
  for (const auto* id : {"a", "a", "array"}) submit("external_order.redact", about(id));
  EXPECT_EQ(tables_holding("SECRET"), "");
  // Rebuilding replays the redacted log. Nothing may be skipped, so redacted events must still
  // parse, and no personal data may come back into the tables.
  EXPECT_EQ(must(projection::rebuild_read_model(db())).skipped, 0);
  EXPECT_EQ(tables_holding("SECRET"), "");
  // What is not personal survives, and in the array form the remaining fields are still in their
  // places.
  EXPECT_EQ(view("a")["courierEtaAt"], "soon");
  EXPECT_EQ(view("array")["deliveredBy"], "venue");
  EXPECT_EQ(view("other")["customerName"], "Somebody Else");

  // The closing rebuild must not redact what only came afterwards.
  submit("external_order.courier_assign", about("a", R"({"courierName":"Late"})"));
  must(projection::rebuild_read_model(db()));
}

}  // namespace
}  // namespace tessaron::test
