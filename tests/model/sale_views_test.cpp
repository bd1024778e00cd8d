/*
 * Pins the exact JSON text of the sale's view records by writing them with `json::to_text` and
 * comparing the result with literals. The first test writes default-built views whole, which fixes
 * key spelling, order, defaults and nulls at once. The second fills in members that an empty view
 * leaves out and checks which neighbours they land between. The last part goes the other way:
 * `ticket_fired` reads a `ticket.fired` payload from parsed JSON and yields either the record
 * written back or the error message, so accepted and refused inputs share one table.
 */
#include <gtest/gtest.h>

#include "json/json.h"
#include "model/check.h"
#include "model/customer.h"
#include "model/event_log.h"
#include "model/kitchen.h"
#include "model/kitchen_view.h"
#include "model/order_list.h"
#include "model/order_view.h"
#include "model/register_view.h"
#include "model/reservation.h"
#include "model/staff.h"
#include "support/support.h"

/// The sale's views as the front end receives them: every key, in its place, and which absent values are
/// written as null and which are left out. A screen reads these by key, a receipt by their order.
namespace tessaron {
namespace {

// A default-built view shows several kinds of emptiness. Plain strings, numbers and lists come out
// as "", 0 and [], many absent values come out as null, and a few keys, such as `readySoon` of a
// ticket or `covers` of a check, do not appear. Enum members write a real word even here, such as
// "dine_in" or "open", so changing an enum's default changes this text.
TEST(SaleViews, AnEmptyViewWritesEveryKeyInOrderAndLeavesOutOnlyWhatItMarks) {
  // The left side is an owning string so that the written text is still alive in the loop below;
  // the right side can be a view because string literals live as long as the program. Adjacent raw
  // literals join with nothing between them, so the line breaks are not part of the expected text
  // and every comma has to stand inside one of the pieces.
  const std::pair<std::string, std::string_view> cases[] = {
      {json::to_text(OrderView{}),
       R"({"id":"","parentOrderId":null,"orderNumberSuffix":null,"businessDate":"","orderNumber":null,)"
       R"("receiptNumber":null,"receiptSeries":null,"orderType":"dine_in","channel":"dine_in","brand":null,)"
       R"("tableId":null,)"
       R"("tabName":null,"status":"open","source":"pos","platform":null,"platformVenueId":null,"externalRef":null,)"
       R"("openedByStaffId":"","servedByStaffId":"","closedByStaffId":null,"openedAt":"","closedAt":null,)"
       R"("guestCount":null,"note":null,"customerNote":null,"ageVerifiedAt":null,"ageVerifiedMethod":null,)"
       R"("ageVerifiedMin":null,"ageVerifiedByStaffId":null,"customerId":null,"customerDisplayName":null,)"
       R"("customerVatExempt":false,"totalMinor":0,"paidMinor":0,"cashDueMinor":0,"items":[],)"
       R"("discounts":[],"charges":[],"tenders":[],"currency":null,"currencyDigits":null})"},
      {json::to_text(OrderItemView{}),
       R"({"id":"","orderId":"","catalogItemId":"","brand":"","name":"","nameI18n":null,"qty":0,)"
       R"("qtyMilli":0,"measure":null,"priceBasis":0,"unitPriceMinor":0,"lineTotalMinor":0,"course":null,)"
       R"("seat":null,"status":"pending","note":null,"movesStock":false,"returnedMilli":0,"firedAt":null,)"
       R"("kitchenState":null,"toGo":false,"source":null,"vatBp":null,"modifiers":[]})"},
      {json::to_text(OrderItemModifierView{}),
       R"({"id":"","groupId":"","modifierId":"","name":"","priceDeltaMinor":0,"kind":"add"})"},
      {json::to_text(DiscountView{}),
       R"({"id":"","orderItemId":null,"kind":"percent","value":0,"amountMinor":0,"reason":""})"},
      {json::to_text(OrderChargeView{}),
       R"({"chargeId":"","label":"","kind":"charge","basis":"percent","percentBp":null,"unitAmountMinor":null,)"
       R"("amountMinor":0,"removed":false,"removalRequiresApproval":false})"},
      {json::to_text(OrderTicketView{}),
       R"({"station":"","status":"new","firedAt":"","readyAt":null,"servedAt":null})"},
      {json::to_text(TenderView{}),
       R"({"id":"","checkId":null,"method":"cash","methodId":null,"platform":null,"amountMinor":0,"tipMinor":0,)"
       R"("changeMinor":0,"roundingMinor":0,"refundedMinor":0,"fiscalReceiptRef":null,"fiscalPath":null,)"
       R"("createdAt":""})"},
      {json::to_text(CheckView{}),
       R"({"id":"","orderId":"","kind":"","amountMinor":0,"paidMinor":0,"cashDueMinor":0,"seq":0,)"
       R"("lines":[],"customerId":null,"customerDisplayName":null})"},
      {json::to_text(StampedCheckLine{}), R"({"orderItemId":"","qty":0,"amountMinor":0})"},
      {json::to_text(RegisterView{}),
       R"({"sessionId":"","businessDate":"","sessionSeq":0,"openedByStaffId":"","openedAt":"",)"
       R"("closedAt":null,"closedByStaffId":null,"openingFloatMinor":0,"cashTenderedMinor":0,)"
       R"("cashChangeMinor":0,"cashTipsMinor":0,"cashRefundsMinor":0,"payInsMinor":0,"dropsMinor":0,)"
       R"("expectedMinor":0,"earlierDaysMinor":0,"openOrdersNote":null,"openOrdersCount":null,)"
       R"("openOrdersMinor":null,"movements":[],"payments":[],"refundsCount":0,"refundsMinor":0,)"
       R"("receiptsOriginal":0,"receiptsCopy":0,"noSaleCount":0,"drawerOpens":0,)"
       R"("grandPaymentsMinor":null,"grandRefundsMinor":null})"},
      {json::to_text(RegisterSessionRow{}),
       R"({"sessionId":"","businessDate":"","sessionSeq":0,"openedByStaffId":"","openedAt":"",)"
       R"("openingFloatMinor":0,"closedByStaffId":null,"closedAt":null,"countedMinor":null,)"
       R"("expectedMinor":null,"overShortMinor":null,"zReportRef":null})"},
      {json::to_text(CashMovementView{}),
       R"({"id":"","kind":"pay_in","amountMinor":0,"reason":"","staffId":"","createdAt":""})"},
      {json::to_text(RegisterPaymentRow{}), R"({"method":"cash","count":0,"amountMinor":0})"},
      {json::to_text(OpenOrderRow{}),
       R"({"id":"","businessDate":"","orderNumber":null,"tableId":null,"tabName":null,"openedAt":"",)"
       R"("outstandingMinor":0,"staffId":""})"},
      {json::to_text(OpenOrdersSummary{}), R"({"count":0,"unsettledMinor":0,"oldestDate":null})"},
      {json::to_text(StaffView{}),
       R"({"id":"","name":"","role":"","active":false,"hasPin":false,"source":"","avatarUrl":null,)"
       R"("lastActiveAt":null})"},
      {json::to_text(OrderListRow{}),
       R"({"id":"","parentOrderId":null,"orderNumberSuffix":null,"businessDate":"","orderNumber":null,)"
       R"("receiptNumber":null,"receiptSeries":null,"orderType":"dine_in","channel":"dine_in","brand":null,)"
       R"("tableId":null,)"
       R"("tabName":null,"status":"open","source":"pos","openedAt":"","closedAt":null,"itemCount":0,)"
       R"("totalMinor":0,)"
       R"("paidMinor":0,"compMinor":0,"refundedMinor":0,"fiscalExpected":0,"fiscalMissing":0,)"
       R"("guestCount":null,"servedByStaffId":"","platform":null,"customerDisplayName":null,)"
       R"("customerVatExempt":false,"bridgeVenueId":null})"},
      {json::to_text(KdsTicketView{}),
       R"({"id":"","orderId":"","station":"","status":"new","course":null,"firedAt":"","startedAt":null,)"
       R"("readyAt":null,"servedAt":null,"tableId":null,"tabName":null,"orderType":"dine_in","source":"pos",)"
       R"("orderNumber":null,"platform":null,"customerName":null,"acceptedAt":null,"prepTimeMinutes":null,)"
       R"("scheduledFor":null,"prepLeadMinutes":null,"flags":[],"note":null,"customerNote":null,"items":[]})"},
      {json::to_text(KdsTicketFlagView{}), R"({"id":"","reason":"","raisedAt":"","raisedByStaffId":""})"},
      {json::to_text(KdsTicketItemView{}),
       R"({"orderItemId":"","catalogItemId":"","name":"","qty":0,"qtyMilli":0,"measure":null,"note":null,)"
       R"("status":"pending","kitchenState":"new","startedAt":null,"readyAt":null,"servedAt":null,)"
       R"("toGo":false,"brand":"","modifiers":[]})"},
      {json::to_text(OrderEventView{}),
       R"({"seq":0,"eventType":"","actorStaffId":"","createdAt":"","payload":""})"},
      {json::to_text(CustomerView{}),
       R"({"customerId":"","fields":{"kind":"","displayName":""},"archived":false,"createdAt":"",)"
       R"("updatedAt":""})"},
      {json::to_text(CustomerListView{}), R"({"items":[],"total":0})"},
      {json::to_text(CustomerActivityView{}),
       R"({"ordersOpen":0,"ordersClosed":0,"lastOrderAt":null,"reservationsMade":0,)"
       R"("reservationsCancelled":0,"reservationsNoShow":0,"lastReservationAt":null})"},
      {json::to_text(ReservationView{}),
       R"({"reservationId":"","fields":{"partyName":"","startsAt":"","durationMin":0},"status":"booked",)"
       R"("createdAt":"","updatedAt":""})"},
  };
  // The comparison is on text because comparing parsed objects could overlook a key that moved.
  // `EXPECT_EQ` lets the loop go on after a mismatch, so one run reports all the views that
  // differ.
  for (const auto& [written, expected] : cases) EXPECT_EQ(written, expected);
}

// The empty texts above cannot show where a dropped key belongs, because it is missing from them.
// Here such members are set, and the expected text takes in the keys around them, so a member
// declared in the wrong place fails.
TEST(SaleViews, WhatIsLeftOutWhenAbsentTakesItsOwnPlaceWhenPresent) {
  // An empty order writes `customerVatExempt` directly before `totalMinor`; the group and the
  // price list belong between those two, in that order. `customerId` is set as well but lies
  // outside the checked stretch, since its key is written even when null.
  OrderView order{.customer_id = "c1", .customer_group_id = "regulars", .price_list_id = "happy"};
  EXPECT_THAT(json::to_text(order),
              testing::HasSubstr(R"("customerVatExempt":false,"customerGroupId":"regulars",)"
                                 R"("priceListId":"happy","totalMinor":0)"));

  // `prepLeadMinutes` is written as null when absent, while `readySoon` vanishes altogether, so an
  // empty ticket goes straight from the first to `flags`. Designated initializers must follow
  // declaration order, so moving a member in the struct can stop this from compiling.
  KdsTicketView ticket{
      .prep_lead_minutes = 10,
      .ready_soon = ExternalReadySoon{.request_id = "r", .requested_by = "s", .device_id = "d"}};
  // An empty flag has no `orderItemIds` key. With two ids set, the list has to appear between
  // `reason` and `raisedAt`.
  ticket.flags.push_back(
      {.id = "f", .reason = "missing", .order_item_ids = std::vector<std::string>{"a", "b"}});
  // The substring breaks off after the empty `raisedAt`, so it proves the place of `readySoon` and
  // `orderItemIds` without repeating the rest of the ticket.
  EXPECT_THAT(json::to_text(ticket),
              testing::HasSubstr(R"("prepLeadMinutes":10,"readySoon":{"requestId":"r","requestedBy":"s",)"
                                 R"("deviceId":"d"},"flags":[{"id":"f","reason":"missing",)"
                                 R"("orderItemIds":["a","b"],"raisedAt":"")"));

  // `covers` is dropped from an empty check, where `cashDueMinor` is followed directly by `seq`.
  // Setting it to 2 must put it between them.
  CheckView check{.covers = 2, .seq = 1};
  // `lines` was not set, yet it is written as []: an empty list counts as a value here and not as
  // an absent one.
  EXPECT_THAT(json::to_text(check), testing::HasSubstr(R"("cashDueMinor":0,"covers":2,"seq":1,"lines":[])"));

  // Present but empty is still present: only absence leaves a key out.
  CustomerFields company{
      .kind = "company", .display_name = "Acme", .legal_name = "", .birth_date = "2001-02-03"};
  // The whole text is compared, which also shows that the optional company fields not set above
  // stay out. `legalName` is kept although it is "", so a reader can tell a blank name from one
  // that was not given.
  EXPECT_EQ(json::to_text(company),
            R"({"kind":"company","displayName":"Acme","legalName":"","birthDate":"2001-02-03"})");

  // Covers optional members at two levels. Inside `fields`, `partySize` goes between `partyName`
  // and `startsAt`, and `resources` follows `durationMin`; outside it, `orderId` goes between
  // `status` and `createdAt`. The resource is filled by position, kind first and id second, so
  // swapping those two strings in the struct would still compile and only the text below would
  // show it.
  ReservationView booking{.fields = {.party_name = "Lee",
                                     .party_size = 4,
                                     .starts_at = "2026-05-01T19:30",
                                     .duration_min = 90,
                                     .resources = {{"table", "t4"}}},
                          .status = ReservationStatus::Seated,
                          .order_id = "o1"};
  EXPECT_EQ(json::to_text(booking),
            R"({"reservationId":"","fields":{"partyName":"Lee","partySize":4,"startsAt":"2026-05-01T19:30",)"
            R"("durationMin":90,"resources":[{"resourceKind":"table","resourceId":"t4"}]},"status":"seated",)"
            R"("orderId":"o1","createdAt":"","updatedAt":""})");
}

/// What a `ticket.fired` payload reads as, written back in its own order, or why it does not read.
std::string ticket_fired(std::string_view text) {
  // The text is parsed first and the record is read from the parsed value, so the messages in the
  // table below carry no line or column.
  const auto payload = json::from_value<TicketFiredPayload>(test::parsed(text));
  return payload ? json::to_text(*payload) : payload.error().message;
}

// Lenient means that an unknown key such as `prepArea` is passed over and that `course` may be
// missing or null, with the same result. It does not extend to types: a course given as the string
// "2" is refused and not converted.
TEST(TicketFired, ReadsEitherFormLeniently) {
  // The array form goes by position: ticket id, station, course, item ids, staff id. A short array
  // is reported by the place of the first required element it lacks, not by its own size.
  // `["t","grill"]` has two elements, but place 2 is the optional course, so the first gap is the
  // item ids at place 3 and the message says length 3. An array that is too long is reported by
  // its real size, 6 in the last row. In the object form the first missing member in declaration
  // order is named, so `{"course":1}` complains about `ticketId`.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {R"({"ticketId":"t","station":"grill","orderItemIds":["a","b"],"firedByStaffId":"s","prepArea":"x"})",
       R"({"ticketId":"t","station":"grill","orderItemIds":["a","b"],"firedByStaffId":"s"})"},
      {R"({"ticketId":"t","station":"grill","course":null,"orderItemIds":[],"firedByStaffId":"s"})",
       R"({"ticketId":"t","station":"grill","orderItemIds":[],"firedByStaffId":"s"})"},
      {R"({"ticketId":"t","station":"grill","course":2,"orderItemIds":["a"],"firedByStaffId":"s"})",
       R"({"ticketId":"t","station":"grill","course":2,"orderItemIds":["a"],"firedByStaffId":"s"})"},
      {R"({"ticketId":"t","station":"grill","course":"2","orderItemIds":[],"firedByStaffId":"s"})",
       R"(invalid type: string "2", expected i64)"},
      {R"({"ticketId":"t","station":"grill","firedByStaffId":"s"})", "missing field `orderItemIds`"},
      {R"({"course":1})", "missing field `ticketId`"},
      {R"({"ticketId":"t","course":1})", "missing field `station`"},
      {R"({"ticketId":"t","station":"g","orderItemIds":"a","firedByStaffId":"s"})",
       R"(invalid type: string "a", expected a sequence)"},
      {R"({"ticketId":"t","station":"g","orderItemIds":[5],"firedByStaffId":"s"})",
       "invalid type: integer `5`, expected a string"},
      {R"(["t","grill",null,["a"],"s"])",
       R"({"ticketId":"t","station":"grill","orderItemIds":["a"],"firedByStaffId":"s"})"},
      {R"(["t","grill",3,["a"]])", "invalid length 4, expected struct TicketFiredPayload with 5 elements"},
      {R"(["t","grill"])", "invalid length 3, expected struct TicketFiredPayload with 5 elements"},
      {R"(["t","grill",3,["a"],"s","x"])", "invalid length 6, expected fewer elements in array"},
  };
  // The input is streamed into the failure message because two rows expect nearly the same output,
  // and the result alone would not tell which one failed.
  for (const auto& [text, expected] : cases) EXPECT_EQ(ticket_fired(text), expected) << text;
}

}  // namespace
}  // namespace tessaron
