/*
 * One table describes the order, kitchen, register, customer and reservation views, and two tests
 * hand it to shared helpers, one for the keys and one for the documentation. The last test leaves
 * the table and works on real JSON: it writes a kitchen flag with and without its list of order
 * items, reads it back from both forms that mean no list, and checks that a dish or a ticket
 * lacking one of its lists is refused. The table gives the shape, and the last test shows what
 * some of those marks mean for the text.
 */
#include <gtest/gtest.h>

#include "json/json.h"
#include "model/check.h"
#include "model/customer.h"
#include "model/event_log.h"
#include "model/kitchen_view.h"
#include "model/order_list.h"
#include "model/order_view.h"
#include "model/register_view.h"
#include "model/reservation.h"
#include "support/record_shape.h"
#include "support/support.h"

/// The views that the till, the kitchen and the register read, as the front end's bindings are told them: the
/// keys in order, each one's type and width, when a key may be missing or left out, and what is documented.
namespace tessaron {
namespace {

using ViewType = shapes::Described;

// A row holds the type, whether the record itself is documented, its keys in order, and the names
// of the documented keys. The two kinds of documentation are independent: OrderTicketView has true
// with an empty last string, while DiscountView has false with all six of its keys named. Number
// widths are part of the check, so the total of CustomerListView has to stay u32 where most counts
// here are i64. Nested records appear by name only, as OrderItemView does in OrderView, and their
// keys are listed in their own row.
const ViewType view_types[] = {
    {&json::type_of<OrderListRow>, true,
     "id:s parentOrderId:s? orderNumberSuffix:i64? businessDate:s orderNumber:i64? receiptNumber:i64? "
     "receiptSeries:s? orderType:OrderKind channel:Channel brand:s? tableId:s? tabName:s? status:OrderStatus "
     "source:OrderSource openedAt:s "
     "closedAt:s? itemCount:i64 totalMinor:i64 paidMinor:i64 compMinor:i64 refundedMinor:i64 fiscalExpected:i64 "
     "fiscalMissing:i64 guestCount:i64? servedByStaffId:s platform:s? customerDisplayName:s? "
     "customerVatExempt:b= bridgeVenueId:s?",
     "id parentOrderId orderNumberSuffix businessDate receiptSeries orderType channel tableId tabName status "
     "openedAt itemCount totalMinor fiscalMissing guestCount"},
    {&json::type_of<OrderSearchResult>, true, "rows:[OrderListRow] truncated:b", "rows"},
    {&json::type_of<KdsTicketView>, true,
     "id:s orderId:s station:s status:TicketState course:i64? firedAt:s startedAt:s? readyAt:s? servedAt:s? "
     "tableId:s? tabName:s? orderType:OrderKind source:OrderSource orderNumber:i64? platform:s? customerName:s? acceptedAt:s? "
     "prepTimeMinutes:i64? scheduledFor:s? prepLeadMinutes:i64? readySoon:ExternalReadySoon?~ "
     "flags:[KdsTicketFlagView] note:s? customerNote:s? items:[KdsTicketItemView]",
     "id orderId station status course firedAt startedAt readyAt servedAt tableId tabName orderType "
     "prepTimeMinutes items"},
    {&json::type_of<KdsTicketFlagView>, true, "id:s reason:s orderItemIds:[s]?~ raisedAt:s raisedByStaffId:s",
     "id reason raisedAt raisedByStaffId"},
    {&json::type_of<KdsTicketItemView>, false,
     "orderItemId:s catalogItemId:s name:s qty:i64 qtyMilli:i64 measure:s? note:s? status:LineStatus "
     "kitchenState:TicketState startedAt:s? readyAt:s? servedAt:s? toGo:b brand:s modifiers:[OrderItemModifierView]",
     "orderItemId name qty measure note"},
    {&json::type_of<OrderItemModifierView>, false,
     "id:s groupId:s modifierId:s name:s priceDeltaMinor:i64 kind:ModifierKind",
     "id groupId modifierId name priceDeltaMinor"},
    {&json::type_of<OrderView>, false,
     "id:s parentOrderId:s? orderNumberSuffix:i64? businessDate:s orderNumber:i64? receiptNumber:i64? "
     "receiptSeries:s? orderType:OrderKind channel:Channel brand:s? tableId:s? tabName:s? status:OrderStatus "
     "source:OrderSource platform:s? "
     "platformVenueId:s? externalRef:s? openedByStaffId:s servedByStaffId:s closedByStaffId:s? openedAt:s "
     "closedAt:s? guestCount:i64? note:s? customerNote:s? ageVerifiedAt:s? ageVerifiedMethod:s? "
     "ageVerifiedMin:i64? ageVerifiedByStaffId:s? customerId:s? customerDisplayName:s? customerVatExempt:b= "
     "customerGroupId:s?~ priceListId:s?~ totalMinor:i64 paidMinor:i64 cashDueMinor:i64 items:[OrderItemView] "
     "discounts:[DiscountView] charges:[OrderChargeView] tenders:[TenderView] currency:s? currencyDigits:i64?",
     ""},
    {&json::type_of<OrderItemView>, false,
     "id:s orderId:s catalogItemId:s brand:s name:s nameI18n:s? qty:i64 qtyMilli:i64 measure:s? priceBasis:i64 "
     "unitPriceMinor:i64 lineTotalMinor:i64 course:i64? seat:i64? status:LineStatus note:s? "
     "movesStock:b returnedMilli:i64 firedAt:s? kitchenState:TicketState? toGo:b source:s? vatBp:i64? modifiers:[OrderItemModifierView]",
     ""},
    {&json::type_of<OrderChargeView>, false,
     "chargeId:s label:s kind:ChargeKind basis:ChargeBasis percentBp:i64? unitAmountMinor:i64? amountMinor:i64 removed:b "
     "removalRequiresApproval:b",
     ""},
    {&json::type_of<DiscountView>, false,
     "id:s orderItemId:s? kind:DiscountKind value:i64 amountMinor:i64 reason:s",
     "id orderItemId kind value amountMinor reason"},
    {&json::type_of<TenderView>, false,
     "id:s checkId:s? method:TenderMethod methodId:s? platform:s? amountMinor:i64 tipMinor:i64 changeMinor:i64 "
     "roundingMinor:i64 refundedMinor:i64 fiscalReceiptRef:s? fiscalPath:s? createdAt:s",
     ""},
    {&json::type_of<CashMovementView>, false,
     "id:s kind:CashMoveKind amountMinor:i64 reason:s staffId:s createdAt:s",
     "id kind amountMinor reason staffId createdAt"},
    {&json::type_of<OrderTicketView>, true, "station:s status:TicketState firedAt:s readyAt:s? servedAt:s?",
     ""},
    {&json::type_of<OrderEventView>, true, "seq:i64 eventType:s actorStaffId:s createdAt:s payload:s", ""},
    {&json::type_of<RegisterView>, false,
     "sessionId:s businessDate:s sessionSeq:i64 openedByStaffId:s openedAt:s closedAt:s? closedByStaffId:s? "
     "openingFloatMinor:i64 cashTenderedMinor:i64 cashChangeMinor:i64 cashTipsMinor:i64 cashRefundsMinor:i64 "
     "payInsMinor:i64 dropsMinor:i64 expectedMinor:i64 earlierDaysMinor:i64 openOrdersNote:s? "
     "openOrdersCount:i64? openOrdersMinor:i64? movements:[CashMovementView] payments:[RegisterPaymentRow] "
     "refundsCount:i64 refundsMinor:i64 receiptsOriginal:i64 receiptsCopy:i64 noSaleCount:i64 drawerOpens:i64 "
     "grandPaymentsMinor:i64? grandRefundsMinor:i64?",
     ""},
    {&json::type_of<RegisterPaymentRow>, true, "method:TenderMethod count:i64 amountMinor:i64", ""},
    {&json::type_of<RegisterSessionRow>, true,
     "sessionId:s businessDate:s sessionSeq:i64 openedByStaffId:s openedAt:s openingFloatMinor:i64 "
     "closedByStaffId:s? closedAt:s? countedMinor:i64? expectedMinor:i64? overShortMinor:i64? zReportRef:s?",
     ""},
    {&json::type_of<OpenOrdersSummary>, true, "count:i64 unsettledMinor:i64 oldestDate:s?", ""},
    {&json::type_of<OpenOrderRow>, true,
     "id:s businessDate:s orderNumber:i64? tableId:s? tabName:s? openedAt:s outstandingMinor:i64 staffId:s",
     ""},
    {&json::type_of<CheckView>, true,
     "id:s orderId:s kind:s amountMinor:i64 paidMinor:i64 cashDueMinor:i64 covers:i64?~ seq:i64 "
     "lines:[StampedCheckLine] customerId:s? customerDisplayName:s?",
     ""},
    {&json::type_of<StampedCheckLine>, true, "orderItemId:s qty:i64 amountMinor:i64", ""},
    {&json::type_of<CustomerFields>, true,
     "kind:s country:s?~ groupId:s?~ displayName:s legalName:s?~ legalNameIntl:s?~ idNumber:s?~ vatNumber:s?~ "
     "vatTreatment:s?~ vatPayer:s?~ phone:s?~ email:s?~ address:s?~ contactPerson:s?~ contactPhone:s?~ "
     "note:s?~ birthDate:s?~",
     ""},
    {&json::type_of<CustomerView>, true,
     "customerId:s fields:CustomerFields archived:b createdAt:s updatedAt:s",
     "customerId fields archived createdAt updatedAt"},
    {&json::type_of<CustomerListView>, true, "items:[CustomerView] total:u32", ""},
    {&json::type_of<CustomerActivityView>, true,
     "ordersOpen:u32 ordersClosed:u32 lastOrderAt:s? reservationsMade:u32 reservationsCancelled:u32 "
     "reservationsNoShow:u32 lastReservationAt:s?",
     ""},
    {&json::type_of<ReservationResource>, true, "resourceKind:s resourceId:s", ""},
    {&json::type_of<ReservationFields>, true,
     "partyName:s customerId:s?~ customerDisplayName:s?~ customerPhone:s?~ phone:s?~ partySize:i64?~ "
     "startsAt:s durationMin:i64 note:s?~ depositMinor:i64?~ depositNote:s?~ resources:[ReservationResource]~=",
     ""},
    {&json::type_of<ReservationView>, true,
     "reservationId:s fields:ReservationFields status:ReservationStatus orderId:s?~ createdAt:s updatedAt:s",
     ""},
};

// A key added to a view, or moved within it, has to be entered at the same position in its row,
// because the order is part of what is promised to the front end.
TEST(ViewTypes, GiveTheFrontEndTheirKeysInOrderWithTheirWidthsAndWhenEachIsWritten) {
  shapes::expect_keys(view_types);
}

// The same table serves here, so a new row is covered by both tests without further code.
// Documenting one more key means adding its name to the last string of the row.
TEST(ViewTypes, AreDocumentedWhereTheBindingsSaySo) {
  shapes::expect_documentation(view_types);
}

// Three things are checked in turn: how a flag is written, how it is read, and which lists a dish
// and a ticket cannot do without.
TEST(ViewTypes, AKitchenCardSaysWhatItConcernsOnlyWhenItIsNotTheWholeTicket) {
  // The list of order items is not set, which stands for a flag on the whole ticket.
  KdsTicketFlagView whole{
      .id = "f1", .reason = "come to the kitchen", .raised_at = "t", .raised_by_staff_id = "s"};
  // With no list set the key is absent altogether, not null, which is what the ?~ after
  // orderItemIds in the table stands for. The break inside raisedByStaffId is only in the source:
  // adjacent literals are joined before the comparison.
  EXPECT_EQ(json::to_text(whole), R"({"id":"f1","reason":"come to the kitchen","raisedAt":"t","raisedBy)"
                                  R"(StaffId":"s"})");
  // From here on the flag concerns two lines only, in spite of the variable's name.
  whole.order_item_ids = std::vector<std::string>{"l1", "l2"};
  // The key appears between reason and raisedAt, its place in the table, and not at the end where
  // it was set.
  EXPECT_EQ(json::to_text(whole), R"({"id":"f1","reason":"come to the kitchen","orderItemIds":["l1","l2"],)"
                                  R"("raisedAt":"t","raisedByStaffId":"s"})");
  // The reader takes more than the writer gives: the writer leaves the key out, but a null is read
  // as well, and both must give the same flag.
  for (const auto* text :
       {R"({"id":"f","reason":"r","raisedAt":"t","raisedByStaffId":"s"})",
        R"({"id":"f","reason":"r","orderItemIds":null,"raisedAt":"t","raisedByStaffId":"s"})"}) {
    const auto flag = json::from_text<KdsTicketFlagView>(text);
    // This has to stop the test on failure, since the next line looks into the result, which holds
    // no flag if reading failed. The text names the form that was refused.
    ASSERT_TRUE(flag) << text;
    // No list is expected here, which is not the same as an empty one: an empty list would be a
    // value that is set.
    EXPECT_FALSE(flag->order_item_ids) << text;
  }

  // A dish, and a card, are read whole or not at all.
  const std::string dish =
      R"({"orderItemId":"l1","catalogItemId":"ext:wolt:9","name":"Soup","qty":1,)"
      R"("qtyMilli":1000,"measure":null,"note":null,"status":"voided","kitchenState":"new",)"
      R"("startedAt":null,"readyAt":null,"servedAt":null,"toGo":true,"brand":"b")";
  // The dish text is left without its closing brace so that each case can finish it. An empty list
  // of modifiers is enough to make it whole.
  EXPECT_TRUE(json::from_text<KdsTicketItemView>(dish + R"(,"modifiers":[]})"));
  // The same dish without the key is refused. A missing list is not taken as an empty one, so a
  // writer has to send the brackets even when a dish has no modifiers.
  EXPECT_FALSE(json::from_text<KdsTicketItemView>(dish + "}"));
  // The nullable keys are present as null, apart from readySoon, which the table marks as one that
  // may be left out. Flags and items are missing on purpose, and the object stays open for the
  // cases below to complete.
  const std::string card =
      R"({"id":"t","orderId":"o","station":"grill","status":"new","course":null,)"
      R"("firedAt":"f","startedAt":null,"readyAt":null,"servedAt":null,"tableId":null,)"
      R"("tabName":null,"orderType":"dine_in","source":"pos","orderNumber":7,"platform":null,)"
      R"("customerName":null,"acceptedAt":null,"prepTimeMinutes":null,"scheduledFor":null,)"
      R"("prepLeadMinutes":null,"note":null,"customerNote":null)";
  // Flags come after customerNote here although the table lists them before note, so the order of
  // keys matters when a ticket is written but not when it is read.
  EXPECT_TRUE(json::from_text<KdsTicketView>(card + R"(,"flags":[],"items":[]})"));
  // Each of the two lists is left out in turn while the other is present, so a refusal can only
  // come from the one that is missing. If either gained a default, its line would fail.
  EXPECT_FALSE(json::from_text<KdsTicketView>(card + R"(,"items":[]})"));
  EXPECT_FALSE(json::from_text<KdsTicketView>(card + R"(,"flags":[]})"));
}

}  // namespace
}  // namespace tessaron
