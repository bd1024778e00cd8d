/*
 * Pins the JSON contract of the report rows in two ways. One table describes each type's keys, and
 * two tests hand it to the shared shape checks, first for keys and then for documentation. The
 * remaining tests write records built in code, or read JSON text, and compare exact results, which
 * shows what the table's marks mean in practice: which absent values become null, which keys are
 * left out, and which gaps in stored text are filled with zero or false.
 */
#include <gtest/gtest.h>

#include "json/json.h"
#include "model/daily_close.h"
#include "model/event_search.h"
#include "model/platform_report.h"
#include "model/sales_report.h"
#include "model/service_report.h"
#include "support/record_shape.h"
#include "support/support.h"

/// The rows of the reports, the day's figures, the close and the event log, as the front end's bindings are
/// told them and as they are written: keys in order with their widths, what may be missing or left out, and
/// which keys carry documentation.
namespace tessaron {
namespace {

using ReportType = shapes::Described;

// Each entry gives the type, a flag, its keys in written order and the keys that carry
// documentation. After the colon stands the width: `s` is text, `b` a boolean, `i64` an integer, a
// name another type, and brackets a list. `?` marks a value that may be null, `~` a key left out
// when there is no value, and `=` a key that may be missing on reading. So `currency:s?~` is
// written as text or not at all, while `daypart:s?` is written as null. Reordering a record's keys
// means reordering its text here.
const ReportType report_types[] = {
    {&json::type_of<ExternalOfferCountRow>, true,
     "platform:s brand:s bridgeVenueId:s? rejected:i64 cancelled:i64", ""},
    {&json::type_of<PlatformOrderRow>, true,
     "platform:s bridgeVenueId:s? businessDate:s hour:i64 scheduled:b status:ExternalOrderStatus endReason:s? "
     "lastSyncedState:s? "
     "localOrderId:s? isSale:b revenueMinor:i64 acceptSeconds:i64? readySeconds:i64? prepTimeMinutes:i64? "
     "orderType:OrderKind itemsTotalMinor:i64? currency:s? promotions:ExternalOrderPromotionState "
     "vatBands:[PlatformVatBand] markdowns:[PlatformMarkdownLine]",
     ""},
    {&json::type_of<PlatformVatBand>, true, "vatBp:i64? grossMinor:i64", ""},
    {&json::type_of<PlatformMarkdownLine>, true, "qty:i64 unitPriceMinor:i64 unitPriceOriginalMinor:i64", ""},
    {&json::type_of<PlatformItemRow>, true,
     "platform:s brand:s catalogItemId:s name:s qty:i64 qtyMilli:i64 measure:s? grossMinor:i64", ""},
    {&json::type_of<DayChargeRow>, true, "chargeId:s label:s channel:s amountMinor:i64",
     "chargeId label channel amountMinor"},
    {&json::type_of<RevenueRow>, false, "brand:s channel:s grossMinor:i64", "brand channel grossMinor"},
    {&json::type_of<ItemSalesRow>, false, "brand:s catalogItemId:s name:s daypart:s? qty:i64 grossMinor:i64",
     "brand catalogItemId name daypart qty grossMinor"},
    {&json::type_of<DaySummaryView>, true,
     "businessDate:s ordersOpened:i64 ordersClosed:i64 ordersVoided:i64 ordersWrittenOff:i64 "
     "revenue:[RevenueRow] discountsMinor:i64 compsMinor:i64 voidsMinor:i64 roundingMinor:i64 "
     "settledLateMinor:i64 unsettledMinor:i64 writeOffsMinor:i64 charges:[DayChargeRow] "
     "itemSales:[ItemSalesRow] exemptOrderCount:i64= exemptGrossMinor:i64=",
     "businessDate ordersOpened ordersClosed ordersVoided revenue discountsMinor compsMinor voidsMinor itemSales "
     "exemptGrossMinor"},
    {&json::type_of<CloseChargeRow>, false, "chargeId:s label:s amountMinor:i64",
     "chargeId label amountMinor"},
    {&json::type_of<ClosePaymentRow>, false, "method:TenderMethod platform:s? amountMinor:i64 tipMinor:i64",
     "method platform tipMinor"},
    {&json::type_of<CloseItemSalesRow>, false,
     "brand:s catalogItemId:s daypart:s? qty:i64 grossMinor:i64 discountMinor:i64 netMinor:i64",
     "brand catalogItemId daypart qty grossMinor"},
    {&json::type_of<DailyCloseView>, true,
     "businessDate:s zReportRefs:[s] revenue:[RevenueRow] discountsMinor:i64 compsMinor:i64 voidsMinor:i64 "
     "tipsMinor:i64 roundingMinor:i64= writeOffsMinor:i64= unsettledMinor:i64= currency:s?~ "
     "currencyDigits:i64?~ currencyMixed:b= charges:[CloseChargeRow] payments:[ClosePaymentRow] "
     "itemSales:[CloseItemSalesRow]",
     "businessDate revenue discountsMinor compsMinor voidsMinor tipsMinor currencyDigits currencyMixed payments "
     "itemSales"},
    {&json::type_of<CloseQueueRow>, true,
     "businessDate:s revision:i64 payload:s status:CloseStatus attempts:i64 lastError:s? warnings:s? "
     "pushedAt:s?",
     "businessDate payload status attempts lastError pushedAt"},
    {&json::type_of<ReportPaymentRow>, true,
     "method:TenderMethod platform:s? methodId:s? amountMinor:i64 tipMinor:i64", "method platform tipMinor"},
    {&json::type_of<MoneyStampRow>, true, "currency:s?~ currencyDigits:i64?~ orders:i64",
     "currency currencyDigits orders"},
    {&json::type_of<ReportDayRow>, true,
     "businessDate:s grossMinor:i64 closedTotalMinor:i64 ordersClosed:i64 ordersVoided:i64 guests:i64 "
     "discountsMinor:i64 compsMinor:i64 voidsMinor:i64 tipsMinor:i64 chargesMinor:i64",
     "businessDate grossMinor ordersClosed ordersVoided discountsMinor compsMinor voidsMinor tipsMinor"},
    {&json::type_of<ReportItemRow>, true,
     "brand:s catalogItemId:s name:s channel:s daypart:s? customerGroupId:s? platform:s? qty:i64 qtyMilli:i64 "
     "measure:s? grossMinor:i64 discountMinor:i64 netMinor:i64 costMinor:i64 costedNetMinor:i64 "
     "costedLines:i64 uncostedLines:i64 returnedQtyMilli:i64 returnedNetMinor:i64 returnedCostedNetMinor:i64 "
     "returnedCostMinor:i64",
     "brand catalogItemId name daypart grossMinor netMinor"},
    {&json::type_of<ReportStaffRow>, true,
     "staffId:s revenueMinor:i64 orders:i64 guests:i64 tipsMinor:i64 discountsTakenMinor:i64 "
     "discountsApprovedMinor:i64 compsTakenMinor:i64 compsApprovedMinor:i64 voidsTakenMinor:i64 "
     "voidsApprovedMinor:i64",
     "staffId revenueMinor orders guests tipsMinor discountsTakenMinor discountsApprovedMinor compsTakenMinor "
     "compsApprovedMinor voidsTakenMinor voidsApprovedMinor"},
    {&json::type_of<ReportHourRow>, true, "hour:i64 grossMinor:i64 orders:i64", "grossMinor orders"},
    {&json::type_of<EventLogRow>, true,
     "epoch:i64 seq:i64 eventId:s commandId:s businessDate:s eventType:s orderId:s? orderNumber:i64? "
     "actorStaffId:s actorName:s? deviceId:s createdAt:s payload:s",
     "seq eventId businessDate eventType orderId actorStaffId deviceId payload"},
    {&json::type_of<EventSearchResult>, true, "rows:[EventLogRow] truncated:b", "rows"},
    {&json::type_of<EventTypeCount>, true, "eventType:s count:i64", "eventType count"},
    {&json::type_of<ServiceTimeRow>, true,
     "station:s tickets:i64 queueCount:i64 queueP50Secs:i64 queueP90Secs:i64 cookCount:i64 cookP50Secs:i64 "
     "cookP90Secs:i64 passCount:i64 passP50Secs:i64 passP90Secs:i64 totalCount:i64 totalP50Secs:i64 "
     "totalP90Secs:i64",
     "station queueP50Secs queueP90Secs cookP50Secs cookP90Secs passP50Secs passP90Secs totalP50Secs "
     "totalP90Secs"},
    {&json::type_of<TableTurnRow>, true,
     "tableId:s turns:i64 p50Secs:i64 p90Secs:i64 guests:i64 turnsWithGuests:i64", "turns p50Secs p90Secs"},
    {&json::type_of<OccupancyRow>, true, "hour:i64 peakGuests:i64 peakOrders:i64", ""},
    {&json::type_of<ReportRevenueRow>, true, "businessDate:s brand:s channel:s platform:s? grossMinor:i64",
     "businessDate brand channel grossMinor"},
    {&json::type_of<ReportItemDayRow>, true,
     "businessDate:s channel:s daypart:s? qty:i64 qtyMilli:i64 measure:s? grossMinor:i64 discountMinor:i64",
     "businessDate channel qty measure grossMinor"},
};

// Checks the third text of each entry. A key added to a report type has to be added there as well,
// in the same position.
TEST(ReportTypes, GiveTheFrontEndTheirKeysInOrderWithTheirWidthsAndWhenEachIsWritten) {
  shapes::expect_keys(report_types);
}

// Works from the same table, but on the last text of each entry. An empty text, as for
// `PlatformVatBand`, lists no documented key.
TEST(ReportTypes, AreDocumentedWhereTheBindingsSaySo) {
  shapes::expect_documentation(report_types);
}

// These names are stored and sent as text, so renaming an enumerator in code must leave them as
// they are.
TEST(ReportTypes, NameTheOrderKindsAndTheStatesOfAQueuedCloseAsTheWireDoes) {
  // The first entry names the pair type, and the bare braces after it convert to it. The expected
  // texts include the quotation marks, because a lone enum value is written as a JSON string.
  for (const auto& [kind, name] : {std::pair{OrderKind::DineIn, "\"dine_in\""},
                                   {OrderKind::TakeAway, "\"take_away\""},
                                   {OrderKind::Delivery, "\"delivery\""}}) {
    EXPECT_EQ(json::to_text(kind), name);
  }
  for (const auto& [status, name] : {std::pair{CloseStatus::Pending, "\"pending\""},
                                     {CloseStatus::Pushed, "\"pushed\""},
                                     {CloseStatus::Rejected, "\"rejected\""}}) {
    EXPECT_EQ(json::to_text(status), name);
  }
  // The description of the type is checked as well as its values: the type has a text of its own,
  // and so has each of the three states.
  const auto& status = json::type_of<CloseStatus>();
  EXPECT_FALSE(status.doc.empty());
  // Stops the test on a wrong count, since the next check would also pass for an empty list: it
  // merely counts blank entries and expects none.
  ASSERT_EQ(status.wire_docs.size(), 3u);
  EXPECT_EQ(std::ranges::count(status.wire_docs, std::string_view()), 0);
}

// Covers the `~` mark in both directions: an absent stamp is not written, and text without the two
// keys reads back as two empty values instead of failing.
TEST(ReportTypes, LeaveOutAMoneyStampOnlyWhereThereIsNone) {
  // Members not named in the braces keep their defaults, so this row has neither currency nor
  // digits, and both keys vanish instead of becoming null.
  EXPECT_EQ(json::to_text(MoneyStampRow{.orders = 3}), R"({"orders":3})");
  EXPECT_EQ(json::to_text(MoneyStampRow{.currency = "EUR", .currency_digits = 2, .orders = 5}),
            R"({"currency":"EUR","currencyDigits":2,"orders":5})");
  const auto unstamped = json::from_text<MoneyStampRow>(R"({"orders":3})");
  // Has to stop the test on failure, because the lines below look inside the result.
  ASSERT_TRUE(unstamped);
  EXPECT_FALSE(unstamped->currency);
  EXPECT_FALSE(unstamped->currency_digits);

  // A day without a stamp, or with two, carries none; a day with one carries it before the flag.
  DailyCloseView close{.business_date = "2026-03-29"};
  EXPECT_EQ(json::to_text(close),
            R"({"businessDate":"2026-03-29","zReportRefs":[],"revenue":[],"discountsMinor":0,"compsMinor":0,)"
            R"("voidsMinor":0,"tipsMinor":0,"roundingMinor":0,"writeOffsMinor":0,"unsettledMinor":0,)"
            R"("currencyMixed":false,"charges":[],"payments":[],"itemSales":[]})");
  // Even when the flag is true the stamp stays out, so the flag directly follows `unsettledMinor`.
  close.currency_mixed = true;
  EXPECT_THAT(json::to_text(close), ::testing::HasSubstr(R"("unsettledMinor":0,"currencyMixed":true,)"));
  // Assigning from braces replaces the whole view, so the flag set above falls back to false. With
  // a stamp present its two keys come between `unsettledMinor` and `currencyMixed`.
  close = {.business_date = "2026-03-29", .currency = "EUR", .currency_digits = 2};
  EXPECT_THAT(json::to_text(close),
              ::testing::HasSubstr(
                  R"("unsettledMinor":0,"currency":"EUR","currencyDigits":2,"currencyMixed":false,)"));
}

// Keys marked `=` in the table may be missing and read as zero or false, and the optional currency
// pair reads as empty. A missing key without such a mark makes the whole read fail, so a new key
// without a default would make older stored text unreadable.
TEST(ReportTypes, ReadTheFiguresThatOlderDaysLackAsNothingAndRefuseAnyOtherGap) {
  // Leaves out six keys at once: the three amounts checked below, the two halves of the stamp and
  // the mixed flag.
  const auto close = json::from_text<DailyCloseView>(
      R"({"businessDate":"2026-03-29","zReportRefs":["Z-1"],"revenue":[],"discountsMinor":1,"compsMinor":2,)"
      R"("voidsMinor":3,"tipsMinor":4,"charges":[],"payments":[],"itemSales":[]})");
  ASSERT_TRUE(close);
  EXPECT_EQ(close->rounding_minor, 0);
  EXPECT_EQ(close->write_offs_minor, 0);
  EXPECT_EQ(close->unsettled_minor, 0);
  EXPECT_FALSE(close->currency);
  EXPECT_FALSE(close->currency_digits);
  EXPECT_FALSE(close->currency_mixed);
  // Has the same gaps as the text above and also lacks `itemSales`. Since the other gaps were just
  // accepted, the refusal comes from that key.
  EXPECT_FALSE(json::from_text<DailyCloseView>(
      R"({"businessDate":"2026-03-29","zReportRefs":[],"revenue":[],"discountsMinor":1,"compsMinor":2,)"
      R"("voidsMinor":3,"tipsMinor":4,"charges":[],"payments":[]})"));

  // Left without its closing brace, so that each use below can end it differently.
  const std::string summary =
      R"({"businessDate":"2026-03-29","ordersOpened":0,"ordersClosed":1,"ordersVoided":0,"ordersWrittenOff":0,)"
      R"("revenue":[],"discountsMinor":0,"compsMinor":0,"voidsMinor":0,"roundingMinor":0,"settledLateMinor":0,)"
      R"("unsettledMinor":0,"writeOffsMinor":0,"charges":[])";
  const auto day = json::from_text<DaySummaryView>(summary + R"(,"itemSales":[]})");
  ASSERT_TRUE(day);
  EXPECT_EQ(day->exempt_order_count, 0);
  EXPECT_EQ(day->exempt_gross_minor, 0);
  // Closing the text here leaves out `itemSales` and the two exempt figures. The read above did
  // without the exempt figures, so it is the missing list that is refused.
  EXPECT_FALSE(json::from_text<DaySummaryView>(summary + "}"));

  // Written back, a day without trade still has every key.
  EXPECT_EQ(json::to_text(*day), summary + R"(,"itemSales":[],"exemptOrderCount":0,"exemptGrossMinor":0})");
}

// The counterpart of the money stamp: a `?` without `~` keeps its key and writes null, so these
// rows have the same keys whatever they hold. Numbers not set in the braces are written as 0.
TEST(ReportTypes, WriteEveryAbsentValueOfARowAsNull) {
  EXPECT_EQ(json::to_text(ItemSalesRow{.brand = "b", .catalog_item_id = "i", .name = "Tea", .qty = 2}),
            R"({"brand":"b","catalogItemId":"i","name":"Tea","daypart":null,"qty":2,"grossMinor":0})");
  EXPECT_EQ(
      json::to_text(ClosePaymentRow{.method = TenderMethod::Card, .amount_minor = 900, .tip_minor = 50}),
      R"({"method":"card","platform":null,"amountMinor":900,"tipMinor":50})");
  // A negative amount is written with its sign, and the two absent texts, `platform` and
  // `methodId`, each become null.
  EXPECT_EQ(json::to_text(ReportPaymentRow{.method = TenderMethod::Cash, .amount_minor = -300}),
            R"({"method":"cash","platform":null,"methodId":null,"amountMinor":-300,"tipMinor":0})");
  EXPECT_EQ(json::to_text(ReportRevenueRow{.business_date = "d", .brand = "b", .channel = "c"}),
            R"({"businessDate":"d","brand":"b","channel":"c","platform":null,"grossMinor":0})");
  // The payload is text that happens to hold JSON. It is written as a string with its inner quotes
  // escaped, not as a nested object. The status and attempts were not set, so they show their
  // defaults, `pending` and 0.
  EXPECT_EQ(json::to_text(CloseQueueRow{.business_date = "d", .revision = 1, .payload = R"({"a":"x"})"}),
            R"({"businessDate":"d","revision":1,"payload":"{\"a\":\"x\"}","status":"pending","attempts":0,)"
            R"("lastError":null,"warnings":null,"pushedAt":null})");

  // A refused offer opened nothing, and a platform that said nothing about campaigns says only that.
  PlatformOrderRow refused{.platform = "wolt",
                           .business_date = "d",
                           .hour = 0,
                           .status = ExternalOrderStatus::Rejected,
                           .order_type = OrderKind::TakeAway,
                           .promotions = ExternalOrderPromotionState(std::in_place_index<0>)};
  // Index 0 selects the first alternative of the promotion state, which is written as an object
  // holding nothing but `"state":"notReported"`. The two lists are empty and appear as `[]`,
  // unlike the absent single values, which appear as null.
  EXPECT_EQ(
      json::to_text(refused),
      R"({"platform":"wolt","bridgeVenueId":null,"businessDate":"d","hour":0,"scheduled":false,)"
      R"("status":"rejected","endReason":null,"lastSyncedState":null,"localOrderId":null,"isSale":false,)"
      R"("revenueMinor":0,"acceptSeconds":null,"readySeconds":null,"prepTimeMinutes":null,)"
      R"("orderType":"take_away","itemsTotalMinor":null,"currency":null,)"
      R"("promotions":{"state":"notReported"},"vatBands":[],"markdowns":[]})");

  // A count read without its listing is written back with the key, as null.
  const auto counts =
      json::from_text<ExternalOfferCountRow>(R"({"platform":"bolt","brand":"b","rejected":2,"cancelled":1})");
  // Shows that a `?` key may be missing on reading even without the `=` mark. The price is that
  // the text does not come back unchanged: `bridgeVenueId` was absent and returns as null.
  ASSERT_TRUE(counts);
  EXPECT_EQ(json::to_text(*counts),
            R"({"platform":"bolt","brand":"b","bridgeVenueId":null,"rejected":2,"cancelled":1})");
}

// The stored text must survive byte for byte, escapes included, so it is treated as an opaque
// string and not parsed and written anew.
TEST(ReportTypes, CarryAnEventsPayloadAsTheTextThatWasStored) {
  const std::string payload = R"({"key":"venue.name","value":"Caf\u00e9 \"Nord\""})";
  const EventLogRow row{.epoch = 2,
                        .seq = 41,
                        .event_id = "e",
                        .command_id = "c",
                        .business_date = "2026-03-29",
                        .event_type = "config.updated",
                        .actor_staff_id = "system",
                        .device_id = "d",
                        .created_at = "2026-03-30T01:10:00Z",
                        .payload = payload};
  const auto text = json::to_text(EventSearchResult{.rows = {row}, .truncated = true});
  EXPECT_EQ(
      text,
      R"({"rows":[{"epoch":2,"seq":41,"eventId":"e","commandId":"c","businessDate":"2026-03-29",)"
      R"("eventType":"config.updated","orderId":null,"orderNumber":null,"actorStaffId":"system",)"
      R"("actorName":null,"deviceId":"d","createdAt":"2026-03-30T01:10:00Z",)"
      R"("payload":"{\"key\":\"venue.name\",\"value\":\"Caf\\u00e9 \\\"Nord\\\"\"}"}],"truncated":true})");
  const auto back = json::from_text<EventSearchResult>(text);
  ASSERT_TRUE(back);
  // Guards the index below, which would otherwise reach into an empty list if the rows were lost.
  ASSERT_EQ(back->rows.size(), 1u);
  EXPECT_EQ(back->rows[0].payload, payload);

  // As a JSON value, for the assistant's tools, the same thirteen keys stand in ascending order.
  EXPECT_EQ(json::to_text(json::to_value(row)),
            R"({"actorName":null,"actorStaffId":"system","businessDate":"2026-03-29","commandId":"c",)"
            R"("createdAt":"2026-03-30T01:10:00Z","deviceId":"d","epoch":2,"eventId":"e",)"
            R"("eventType":"config.updated","orderId":null,"orderNumber":null,)"
            R"("payload":"{\"key\":\"venue.name\",\"value\":\"Caf\\u00e9 \\\"Nord\\\"\"}","seq":41})");
  // An empty list is written as `[]`, not as null.
  EXPECT_EQ(json::to_text(std::vector<EventTypeCount>{}), "[]");

  // Upper case sorts first, so a cost comes before the costed lines.
  EXPECT_THAT(
      json::to_text(json::to_value(ReportItemRow{})),
      ::testing::HasSubstr(R"("costMinor":0,"costedLines":0,"costedNetMinor":0,"customerGroupId":null,)"));
}

}  // namespace
}  // namespace tessaron
