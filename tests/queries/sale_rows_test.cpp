/*
 * Makes small sales through the engine, then changes or adds rows with raw SQL and compares what
 * the queries return with what was stored. The SQL goes round the engine, which is how a row gets
 * a value that the normal steps would not leave there, such as a flag of 2 or a payment above the
 * total. The engine's steps come first, since the SQL mostly edits the rows they made or hangs new
 * ones on their ids.
 */
#include "queries/check.h"
#include "queries/customer.h"
#include "queries/kitchen.h"
#include "queries/register.h"
#include "queries/register_close.h"
#include "queries/staff.h"
#include "support/engine/order_test.h"

/// How the rows of the read tables become the sale's views: what is copied, what the statement resolves,
/// and which stored values, odd or old, a view still reads.
namespace tessaron::test {
namespace {

// Adds nothing to its base but a name for the suite. Opening an order leaves its id in order_id,
// which the later steps and the SQL use.
class SaleRows : public OrderTest {};

TEST_F(SaleRows, AnOrderReadsItsStoredValuesAsTheyAreAndResolvesOnlyWhatItMust) {
  open_order({{"orderType", "take_away"}, {"tableId", nullptr}, {"note", "no onions"}});
  const auto line = add_line(500);
  add_line(300);
  pay(order_id, 500);
  // Each $ takes the next argument in turn. The external order that 'gone' names does not exist,
  // so the view keeps the reference and has no platform. The inner SELECT gives n the values 1 and
  // 2, which makes two refunds of the one payment, 100 and 200.
  tamper(fill(R"(
    UPDATE orders SET customer_vat_exempt = 2, external_ref = 'gone' WHERE id = '$';
    UPDATE order_items SET qty_milli = NULL, price_basis = NULL, to_go = 0;
    INSERT INTO refunds (id, original_tender_id, business_date, method, amount_minor, reason, staff_id, created_at)
      SELECT 'r' || n, id, business_date, method, 100 * n, 'wrong', 'owner', created_at
        FROM tenders, (SELECT 1 AS n UNION SELECT 2);
    INSERT INTO order_charges (order_id, charge_id, label, kind, basis, percent_bp, amount_config_minor, removed,
                               removal_requires_approval, created_at)
      VALUES ('$', 'svc', 'Service', 'charge', 'percent', 1000, 999, 0, 1, '1'),
             ('$', 'bag', 'Bag', 'charge', 'fixed_per_order', NULL, 20, 1, 0, '2');)",
              order_id, order_id, order_id));

  const auto order = view();
  EXPECT_TRUE(order.customer_vat_exempt);
  EXPECT_EQ(order.external_ref, "gone");
  EXPECT_EQ(order.platform, std::nullopt);
  EXPECT_EQ(order.platform_venue_id, std::nullopt);
  // A till's order keeps its note as the staff's, and has no customer's words.
  EXPECT_EQ(order.note, "no onions");
  EXPECT_EQ(order.customer_note, std::nullopt);
  EXPECT_EQ(order.served_by_staff_id, order.opened_by_staff_id);

  ASSERT_EQ(order.items.size(), 2);
  EXPECT_EQ(order.items[0].id, line);
  // A line without a quantity in thousandths takes it from its quantity, one piece being 1000, and
  // a missing price basis reads as 1. The line is to go in spite of its stored 0, as the whole
  // order is a takeaway.
  EXPECT_EQ(order.items[0].qty_milli, 1000);
  EXPECT_EQ(order.items[0].price_basis, 1);
  EXPECT_TRUE(order.items[0].to_go);
  EXPECT_EQ(order.items[0].returned_milli, 0);

  ASSERT_EQ(order.tenders.size(), 1);
  EXPECT_EQ(order.tenders[0].refunded_minor, 300);
  // Refunds are summed beside the payment and do not lower what was paid.
  EXPECT_EQ(order.paid_minor, 500);

  ASSERT_EQ(order.charges.size(), 2);
  // A percentage has no unit amount, so the stored 999 is not shown; its amount is 10 % of 500 +
  // 300, which is 80. The removed bag keeps its unit amount of 20 but charges 0, so the total is
  // 800 + 80 = 880.
  EXPECT_EQ(order.charges[0].unit_amount_minor, std::nullopt);
  EXPECT_EQ(order.charges[0].amount_minor, 80);
  EXPECT_EQ(order.charges[1].unit_amount_minor, 20);
  EXPECT_EQ(order.charges[1].amount_minor, 0);
  EXPECT_TRUE(order.charges[1].removed);
  EXPECT_EQ(order.total_minor, 880);
}

TEST_F(SaleRows, AKitchenCallNamesItsDishesOnlyWhenItsTextIsAListOfIds) {
  open_order();
  add_line(500);
  const auto ticket = fire();
  // The first of each pair is an SQL literal, quotes included, so NULL is a missing value and
  // 'null' is a text holding JSON's null. An empty list stays an empty list and is not the same as
  // none. Blanks around the list are allowed, other text after it is not.
  const std::pair<std::string_view, std::optional<std::vector<std::string>>> cases[] = {
      {"NULL", std::nullopt},
      {"'null'", std::nullopt},
      {"'{\"a\":1}'", std::nullopt},
      {"'[1,2]'", std::nullopt},
      {"'[\"a\"] x'", std::nullopt},
      {"'not JSON'", std::nullopt},
      {"'[]'", std::vector<std::string>{}},
      {"' [\"a\",\"b\"] \t\n'", std::vector<std::string>{"a", "b"}},
  };
  for (int index = 0; const auto& [stored, _] : cases) {
    // The index is also the last digit of the second, so the flags come back in the order of the
    // cases. That leaves room for ten cases.
    tamper(fill("INSERT INTO ticket_flags VALUES ('f$', '$', 'cold', $, '2026-01-01T12:00:0$', 'kds')", index,
                ticket, stored, index));
    ++index;
  }
  const auto flags = must(queries::ticket_flags(db(), ticket));
  ASSERT_EQ(flags.size(), std::size(cases));
  for (std::size_t index = 0; index < flags.size(); ++index)
    EXPECT_EQ(flags[index].order_item_ids, cases[index].second) << cases[index].first;

  // A board card still shows when its platform's almost-ready notice does not read.
  tamper(fill(R"(
    INSERT INTO external_orders (id, platform, status, ready_soon, payment_type, total_minor, payload, received_at,
                                 updated_at)
      VALUES ('x', 'bikes', 'accepted', '{"requestId":"r"}', '', 0, '', '', '');
    UPDATE orders SET source = 'platform', external_ref = 'x' WHERE id = '$')",
              order_id));
  // The card finds its platform through the order's external reference. The notice holds only a
  // request id, too little to be read, so it is left empty while the platform and the flags still
  // show.
  const auto board = must(queries::kds_tickets_of_day(db(), view().business_date, std::nullopt, false));
  ASSERT_EQ(board.size(), 1);
  EXPECT_EQ(board[0].platform, "bikes");
  EXPECT_EQ(board[0].ready_soon, std::nullopt);
  EXPECT_EQ(board[0].flags.size(), std::size(cases));
}

TEST_F(SaleRows, AChecksPaymentsCountWhatTheyPutAgainstIt) {
  open_order();
  add_line(1000);
  const auto checks = split_into_checks(order_id, R"([{"amountMinor":600},{"amountMinor":400}])");
  open_register();
  // The customer hands over 1000 for a check of 600. Only 600 count as paid, and the other 400 are
  // change and do not reach the second check, which still owes its own 400.
  pay_by(order_id, "cash", 1000, fill(R"({"checkId":"$"})", checks[0]));

  const auto read = must(queries::order_checks_view(db(), order_id));
  ASSERT_EQ(read.size(), 2);
  EXPECT_EQ(read[0].paid_minor, 600);
  EXPECT_EQ(read[0].cash_due_minor, 0);
  EXPECT_EQ(read[1].paid_minor, 0);
  EXPECT_EQ(read[1].cash_due_minor, 400);
  EXPECT_TRUE(read[1].lines.empty());
  EXPECT_EQ(read[1].covers, std::nullopt);
}

TEST_F(SaleRows, AnOpenDrawerShowsLiveFiguresWhateverItsRowHolds) {
  const auto session = open_register(1000);
  open_order();
  add_line(500);
  // Of the 2000 handed over, 1500 go back as change, so the payment counts as 500.
  pay_by(order_id, "cash", 2000);
  // An order that took no session falls to the session of its date.
  tamper(R"(
    INSERT INTO tenders (id, order_id, business_date, method, amount_minor, tip_minor, change_minor, rounding_minor,
                         staff_id, created_at)
      SELECT 'old', order_id, business_date, 'card', 250, 0, 0, 0, staff_id, created_at FROM tenders;
    UPDATE register_sessions SET expected_minor = 1)");

  const auto open = must(queries::register_session_row(db(), session));
  ASSERT_TRUE(open);
  // The opening float of 1000 and the 500 in cash. Neither the card payment of 250 nor the 1
  // stored in the row has a part in it.
  EXPECT_EQ(open->expected_minor, 1500);
  EXPECT_EQ(open->closed_at, std::nullopt);
  EXPECT_EQ(open->open_orders_count, std::nullopt);
  ASSERT_EQ(open->payments.size(), 2);
  EXPECT_EQ(open->payments[0].method, "card");
  EXPECT_EQ(open->payments[1].amount_minor, 500);
  EXPECT_TRUE(open->movements.empty());

  const auto book = must(queries::register_book(db(), 10, std::nullopt));
  ASSERT_EQ(book.size(), 1);
  EXPECT_EQ(book[0].opening.session_seq, 1);
  EXPECT_EQ(book[0].expected_minor, 1);  // the book shows what the row holds
  EXPECT_EQ(book[0].closed_at, std::nullopt);
}

TEST_F(SaleRows, SessionsOpenedAtOneInstantCountInTheOrderOfTheirIds) {
  tamper(R"(
    INSERT INTO register_sessions (id, business_date, device_id, opened_by_staff_id, opened_at, opening_float_minor,
                                   closed_at)
      VALUES ('b', '2026-03-01', 'd', 'owner', '2026-03-01T09:00:00Z', 0, '2026-03-01T10:00:00Z'),
             ('a', '2026-03-01', 'd', 'owner', '2026-03-01T09:00:00Z', 0, '2026-03-01T10:00:00Z'),
             ('c', '2026-03-02', 'd', 'owner', '2026-03-01T08:00:00Z', 0, NULL))");
  // Both sessions of the 1st opened at the same instant, so their ids decide: a is number 1 and b
  // number 2, although b was inserted first. The book lists the latest opening first, which puts c
  // last, as it opened an hour earlier in spite of its later business date. Numbers start again
  // with each business date.
  const auto book = must(queries::register_book(db(), 10, std::nullopt));
  std::string order;
  for (const auto& row : book) order += fmt::format("{}{} ", row.opening.session_id, row.opening.session_seq);
  EXPECT_EQ(order, "b2 a1 c1 ");
  EXPECT_EQ(must(queries::register_book(db(), 10, "2026-03-02")).size(), 1);
}

TEST_F(SaleRows, StaffShowWhetherTheyHaveAPinAndNeverWhatItIs) {
  open_order();
  // Only a null means that there is no PIN, so the empty text of p1 counts as having one. An
  // active flag of 2 reads as true, and a source that is not known is passed on as it is.
  tamper(R"(
    INSERT INTO staff (id, name, role, pin_hash, active, source) VALUES
      ('p1', 'Ana', 'waiter', '', 2, 'local'),
      ('p2', 'Bo', 'waiter', NULL, 0, 'odd'))");
  const auto staff = must(queries::query_staff_list(db()));
  const auto person = [&](std::string_view id) { return *std::ranges::find(staff, id, &StaffView::id); };
  EXPECT_TRUE(person("p1").has_pin);
  EXPECT_TRUE(person("p1").active);
  EXPECT_FALSE(person("p2").has_pin);
  EXPECT_FALSE(person("p2").active);
  EXPECT_EQ(person("p2").source, "odd");
  EXPECT_EQ(person("p2").last_active_at, std::nullopt);
  // The owner opened the order above, which is the activity seen here.
  EXPECT_NE(person("owner").last_active_at, std::nullopt);
}

TEST_F(SaleRows, AnOpenOrderPaidBeyondItsTotalOwesLessThanNothing) {
  EXPECT_EQ(json::to_text(must(queries::count_open_orders(db()))),
            R"({"count":0,"unsettledMinor":0,"oldestDate":null})");
  open_order();
  add_line(500);
  // Paying less than the 500 keeps the order open. The payment is then raised to 700 in the table,
  // which leaves 500 - 700 = -200 outstanding.
  pay(order_id, 400);
  tamper(fill("UPDATE tenders SET amount_minor = 700 WHERE order_id = '$'", order_id));
  const auto open = must(queries::query_open_orders_at_close(db()));
  ASSERT_EQ(open.size(), 1);
  EXPECT_EQ(open[0].outstanding_minor, -200);
  EXPECT_EQ(open[0].staff_id, "owner");
}

TEST_F(SaleRows, ACustomerReadsAsStoredAndLastOrderedWhenTheirOnlyOrderOpened) {
  open_order();
  tamper(fill(R"(
    INSERT INTO customers (id, kind, display_name, vat_treatment, archived, created_at, updated_at)
      VALUES ('c', 'company', 'Acme', 'standard', 2, '1', '2');
    UPDATE orders SET customer_id = 'c' WHERE id = '$')",
              order_id));
  // The customer's archived flag of 2 reads as true, so the page has to ask for archived
  // customers. The default filter below finds nobody.
  const auto page = must(queries::customer_list_page(db(), {.include_archived = true}));
  ASSERT_EQ(page.items.size(), 1);
  EXPECT_TRUE(page.items[0].archived);
  EXPECT_EQ(page.items[0].fields.vat_treatment, "standard");
  EXPECT_EQ(must(queries::customer_list_page(db(), {})).total, 0);

  const auto activity = must(queries::query_customer_activity(db(), "c"));
  EXPECT_EQ(activity.orders_open, 1);
  // The order is still open, so the time of the last order is when it was opened and does not wait
  // for its close.
  EXPECT_EQ(activity.last_order_at, view().opened_at);
  EXPECT_EQ(activity.last_reservation_at, std::nullopt);
}

}  // namespace
}  // namespace tessaron::test
