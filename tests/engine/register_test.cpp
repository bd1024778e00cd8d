/*
 * Opens and closes cash sessions around payments, refunds and cash movements, and checks what the
 * drawer should hold and what each session counts. Expected cash is the float plus the cash kept
 * and its tips, less cash refunds, with movements added or taken away. An open session is read
 * through its view, while a closed one is fetched by id and shows the expectation stored at its
 * close. The test clock moves sessions across hours and days, since some figures depend on the
 * business date and others on the session alone.
 */
#include "queries/register.h"

#include "queries/register_close.h"
#include "support/engine/till_test.h"

namespace tessaron::test {
namespace {

using json::Object;
using testing::ElementsAre;
using namespace std::chrono_literals;

// The helpers read views with value(), so they throw when the session they ask for does not exist.
// A test has to open a register before it uses them.
class Register : public TillTest {
 protected:
  static json::Value movement(std::string_view kind, i64 amount_minor) {
    return Object{{"kind", kind}, {"amountMinor", amount_minor}, {"reason", ""}};
  }
  // Returns the payload of the first event, where the close records its figures.
  json::Value close_register(i64 counted_minor, const Payload& more = "{}") {
    return submit("register.close", with(Object{{"countedMinor", counted_minor}}, more))[0].payload;
  }
  RegisterView open_view() { return must(queries::open_register_view(db())).value(); }
  RegisterView view_of(const std::string& id) {
    return must(queries::register_session_row(db(), id)).value();
  }
};

TEST_F(Register, NoMoneyMovesWhileItIsClosed) {
  // The payloads name things that do not exist and amounts that are out of range. They all get the
  // same answer, so the check for an open session comes before any other.
  const std::pair<const char*, json::Value> commands[] = {
      {"tender.apply", tender("x", "cash", 0)},
      {"tender.add_tip", parsed(R"(["x",0])")},
      {"tender.set_tip", parsed(R"(["x",-1])")},
      {"refund.apply", parsed(R"(["x",0,""])")},
      {"return.apply", parsed(R"(["x",[],[],""])")},
      {"cash.move", movement("no_sale", 5)},
      {"register.close", parsed("[-1]")},
  };
  for (const auto& [type, payload] : commands) {
    EXPECT_EQ(refusal(type, payload), "INVARIANT: no open register session") << type;
  }
  // Recording that the drawer opened works without a session, and its event then has no session
  // id.
  EXPECT_EQ(submit("drawer.record_open", R"({"trigger":"test"})")[0].payload,
            parsed(R"({"trigger":"test"})"));
  EXPECT_FALSE(must(queries::open_register_view(db())));
}

TEST_F(Register, RefusesBadFiguresAndStrangers) {
  open_register();
  // A session is already open, yet the first two cases are refused for their figures: the float is
  // checked before the open session. Trigger names are matched with their case, so "Test" is
  // unknown while "test" is accepted.
  const std::tuple<const char*, const char*, std::string_view> cases[] = {
      {"register.open", "[-1]", "INVARIANT: opening float must be non-negative"},
      {"register.open", "[1000000000001]", "INVARIANT: opening float is too large to be money"},
      {"register.open", "[0]", "ILLEGAL_STATE: a register session is already open"},
      {"register.close", "[-1]", "INVARIANT: counted amount must be non-negative"},
      {"register.close", "[1000000000001]", "INVARIANT: counted amount is too large to be money"},
      {"cash.move", R"(["no_sale",5,""])", "INVARIANT: a no-sale moves no money"},
      {"cash.move", R"(["payout",0,""])", "INVARIANT: amount must be positive"},
      {"cash.move", R"(["pay_in",1000000000001,""])", "INVARIANT: amount is too large to be money"},
      {"drawer.record_open", R"(["Test"])", "INVARIANT: unknown drawer trigger Test"},
  };
  for (const auto& [type, payload, expected] : cases) EXPECT_EQ(refusal(type, payload), expected);

  act_as("nobody");
  // The permission carries the name of the command itself, so one loop can build each expected
  // text.
  for (const std::string type : {"register.close", "cash.move", "training.start"}) {
    EXPECT_EQ(refusal(type), "FORBIDDEN: this account may not " + type);
  }
}

// A close is allowed while orders are open, but it must say why, and it records how many there are
// and what they still owe.
TEST_F(Register, ClosesOverOpenOrdersOnlyWithANote) {
  const auto session = open_register(1000);
  const auto yesterdays = bill(2500);
  pay_by(yesterdays, "cash", 400);
  clock.advance(24h);
  act_as("waiter");
  bill(300);

  // The first bill owes 2500 less 400, which is 2100, and the second adds 300. What was paid
  // already must not count as unsettled.
  EXPECT_EQ(json::to_text(must(queries::count_open_orders(db()))),
            R"({"count":2,"unsettledMinor":2400,"oldestDate":"2026-03-10"})");
  // The oldest order comes first, so the half-paid one from the day before is at 0.
  const auto orders = must(queries::query_open_orders_at_close(db()));
  EXPECT_EQ(orders.at(0).outstanding_minor, 2100);
  EXPECT_EQ(orders.at(1).staff_id, "waiter");
  // The given date itself is left out, though it has trade too.
  EXPECT_THAT(must(queries::query_trading_dates_after(db(), "2026-03-10")), ElementsAre("2026-03-11"));

  EXPECT_EQ(refusal("register.close", R"({"countedMinor":0,"openOrdersNote":" "})"),
            "INVARIANT: 2 orders are still open — the close needs a note saying why");
  // The drawer should hold the float of 1000 and the 400 paid, so counting 1350 is 50 short. The
  // note loses its outer spaces, and the waiter is named as the one who closed, though someone
  // else opened.
  EXPECT_EQ(close_register(1350, R"({"openOrdersNote":" still eating ","zReportRef":"Z9"})"),
            with(Object{{"sessionId", session}}, R"({
                "closedByStaffId":"waiter","countedMinor":1350,"expectedMinor":1400,"overShortMinor":-50,
                "grandPaymentsMinor":400,"grandRefundsMinor":0,"zReportRef":"Z9",
                "openOrdersCount":2,"openOrdersMinor":2400,"openOrdersNote":"still eating"})"));
}

// The session belongs to the venue and not to the device or the day. It is opened at one till and
// still runs 30 hours later, when another till records a drawer opening in it and closes it.
TEST_F(Register, OneSessionServesTheWholeVenue) {
  use_device("bar-till");
  const auto session = open_register(500);
  clock.advance(30h);
  use_device("terrace-till");
  EXPECT_EQ(refusal("register.open", "[0]"), "ILLEGAL_STATE: a register session is already open");
  EXPECT_EQ(submit("drawer.record_open", R"({"trigger":"no_sale"})")[0].payload,
            with(Object{{"sessionId", session}}, R"({"trigger":"no_sale"})"));

  // With no open orders the note is not needed, but one that was written is kept.
  EXPECT_EQ(close_register(500, R"({"openOrdersNote":" quiet night "})"),
            with(Object{{"sessionId", session}}, R"({
                "closedByStaffId":"owner","countedMinor":500,"expectedMinor":500,"overShortMinor":0,
                "grandPaymentsMinor":0,"grandRefundsMinor":0,"openOrdersNote":"quiet night"})"));
}

TEST_F(Register, NamesTheEarlierDatesThatItSettled) {
  // Bills can be opened with no register session, as no money moves yet. These two get the dates
  // 2026-03-10 and 2026-03-11.
  const auto walked_out = bill(700);
  send(walked_out);
  clock.advance(24h);
  const auto paid_late = bill(500);
  clock.advance(24h);
  const auto session = open_register();
  submit("order.write_off", Object{{"orderId", walked_out}, {"reason", "left"}});
  pay_by(paid_late, "cash", 1000, R"({"tipMinor":30})");
  pay_by(bill(100), "cash", 100);

  // The late bill brings 500 and a tip of 30, and today's brings 100. The change out of the 1000
  // does not stay in the drawer.
  EXPECT_EQ(open_view().expected_minor, 630);
  // Covers the late bill with its tip. The written-off bill brought in no cash and adds nothing.
  EXPECT_EQ(open_view().earlier_days_minor, 530);
  // Writing off settles a date as much as a payment does, so 2026-03-10 is listed although no
  // money came in for it.
  EXPECT_THAT(must(queries::query_dates_settled_late(db(), session)),
              ElementsAre("2026-03-10", "2026-03-11"));
}

// Places events before, between and after two sessions to see which one counts them. The grand
// totals are the exception and carry on from one session to the next.
TEST_F(Register, EachSessionKeepsItsOwnCountsAndTheGrandTotalsRunOn) {
  const auto first = open_register();
  const auto order = bill(1000);
  const auto cash = made(pay_by(order, "cash", 2000), "tenderId");
  const auto print = [&](const char* kind) {
    submit("receipt.record_print", Object{{"orderId", order}, {"kind", kind}});
  };
  print("original");
  submit("refund.apply", Object{{"originalTenderId", cash}, {"amountMinor", 100}, {"reason", ""}});
  submit("drawer.record_open", R"({"trigger":"cash_tender"})");
  close_register(900);
  // Printed while no session is open, so it counts for neither: the first shows no copies and the
  // second shows just the one printed after it opened.
  print("copy");

  clock.advance(1h);
  const auto second = open_register();
  print("copy");
  pay_by(bill(300), "card", 300);
  submit("cash.move", movement("no_sale", 0));
  // The tip goes to a tender of the closed session. It leaves the 900 there as it was, and the
  // open session still expects 0.
  submit("tender.add_tip", Object{{"tenderId", cash}, {"amountMinor", 50}});

  // Puts the figures in the order of the two lists below. The grand totals are optional in the
  // view and are read without a check, so they must be present.
  const auto counts = [](const RegisterView& view) {
    return std::array{view.opening.session_seq, view.receipts_original,     view.receipts_copy,
                      view.drawer_opens,        view.no_sale_count,         view.refunds_count,
                      view.expected_minor,      *view.grand_payments_minor, *view.grand_refunds_minor};
  };
  EXPECT_THAT(counts(view_of(first)), ElementsAre(1, 1, 0, 1, 0, 1, 900, 1000, 100));
  // The grand payments are the 1000 from the first session plus 300 by card, and the 100 refunded
  // earlier is carried along. The card money is not in the drawer, so the expected cash is 0.
  EXPECT_THAT(counts(open_view()), ElementsAre(2, 0, 1, 0, 1, 0, 0, 1300, 100));

  // Newest first: the open session is at 0 and the closed one at 1.
  const auto book = must(queries::register_book(db(), 30, "2026-03-10"));
  ASSERT_EQ(book.size(), 2);
  EXPECT_EQ(book[0].opening.session_id, second);
  EXPECT_EQ(book[1].over_short_minor, 0);
  // A limit below one still returns one session.
  EXPECT_EQ(must(queries::register_book(db(), -3, std::nullopt)).size(), 1);
  EXPECT_TRUE(must(queries::register_book(db(), 30, "2026-03-11")).empty());
}

// Each session opens an hour earlier than the one before. The totals must still grow by 100 each
// time, so they may not be looked up by taking the session with the latest time.
TEST_F(Register, GrandTotalsSurviveAClockThatWentBack) {
  for (int session = 1; session <= 3; ++session) {
    open_register();
    pay_by(bill(100), "cash", 100);
    EXPECT_EQ(close_register(100)["grandPaymentsMinor"], 100 * session);
    clock.advance(-1h);
  }
}

// Builds the expected cash up one step at a time from a float of 10000, then compares stored and
// computed expectations.
TEST_F(Register, TheDrawerHoldsTheFloatAndTheCashLessChangeWithTipsAndMovements) {
  const auto session = open_register(10000);
  // A fresh session spells out all its fields, with null for what a close fills in and 0 for what
  // has not happened yet. The "$" stands for the session id.
  EXPECT_EQ(
      json::to_text(open_view()),
      fill(R"({"sessionId":"$","businessDate":"2026-03-10","sessionSeq":1,"openedByStaffId":"owner",)"
           R"("openedAt":"2026-03-10T12:00:00.000Z","closedAt":null,"closedByStaffId":null,)"
           R"("openingFloatMinor":10000,"cashTenderedMinor":0,"cashChangeMinor":0,"cashTipsMinor":0,)"
           R"("cashRefundsMinor":0,"payInsMinor":0,"dropsMinor":0,"expectedMinor":10000,)"
           R"("earlierDaysMinor":0,"openOrdersNote":null,"openOrdersCount":null,"openOrdersMinor":null,)"
           R"("movements":[],"payments":[],"refundsCount":0,"refundsMinor":0,"receiptsOriginal":0,)"
           R"("receiptsCopy":0,"noSaleCount":0,"drawerOpens":0,"grandPaymentsMinor":0,)"
           R"("grandRefundsMinor":0})",
           session));

  // Change is 5000 less 3800, so 1200, and the tip of 300 counts on top of it. The drawer should
  // then hold 10000 + 5000 - 1200 + 300, which is 14100.
  pay_by(bill(3800), "cash", 5000, R"({"tipMinor":300})");
  const auto card = made(pay_by(bill(700), "card", 700), "tenderId");
  // Goes back to the card, so it counts as a refund but takes nothing out of the drawer.
  submit("refund.apply", Object{{"originalTenderId", card}, {"amountMinor", 200}, {"reason", ""}});
  EXPECT_EQ(open_view().expected_minor, 14100);
  for (const auto& [kind, amount] :
       {std::pair{"pay_in", 500}, {"drop", 2000}, {"payout", 300}, {"no_sale", 0}})
    submit("cash.move", movement(kind, amount));

  const auto drawer = open_view();
  // Drops and payouts share one figure, 2000 and 300 making 2300. From 14100 the pay-in of 500 and
  // these 2300 lead to 12300.
  EXPECT_THAT(
      (std::array{drawer.cash_tendered_minor, drawer.cash_change_minor, drawer.cash_tips_minor,
                  drawer.cash_refunds_minor, drawer.pay_ins_minor, drawer.drops_minor, drawer.expected_minor,
                  drawer.refunds_count, drawer.refunds_minor, drawer.no_sale_count}),
      ElementsAre(5000, 1200, 300, 0, 500, 2300, 12300, 1, 200, 1));
  // The amounts are what was paid towards the bills: cash without change or tip, and card without
  // its later refund taken off.
  EXPECT_EQ(
      json::to_text(drawer.payments),
      R"([{"method":"card","count":1,"amountMinor":700},{"method":"cash","count":1,"amountMinor":3800}])");
  EXPECT_EQ(drawer.movements.size(), 4);

  // A close signs for its expectation; an open session never shows a stored one.
  tamper(fmt::format("UPDATE register_sessions SET expected_minor = 1 WHERE id = '{}'", session));
  EXPECT_EQ(open_view().expected_minor, 12300);
  close_register(12300);
  // Puts a stored value in place that the tenders do not add up to. The closed view must show this
  // 12000, while its other figures still come from the tenders and movements.
  tamper(fmt::format("UPDATE register_sessions SET expected_minor = 12000 WHERE id = '{}'", session));
  const auto copy = view_of(session);
  EXPECT_EQ(copy.expected_minor, 12000);
  EXPECT_EQ(copy.closed_by_staff_id, "owner");
  EXPECT_EQ(copy.cash_tendered_minor, 5000);
}

TEST_F(Register, CashWithoutASessionCountsByItsDate) {
  open_register();
  pay_by(bill(100), "cash", 100);
  pay_by(bill(20), "cash", 20);
  // First cuts both payments loose from the session, then moves the one of 20 to the day before.
  tamper(R"(UPDATE tenders SET session_id = NULL;
            UPDATE tenders SET business_date = '2026-03-09' WHERE amount_minor = 20)");
  // The 100 counts because its date is that of the open session. The 20 does not, and it is not
  // reported as money for earlier days either.
  EXPECT_EQ(open_view().expected_minor, 100);
  EXPECT_EQ(open_view().earlier_days_minor, 0);
}

// Training needs no open register. The start ignores its payload and records the device and the
// account from the context.
TEST_F(Register, TrainingLeavesItsMarksInTheLog) {
  use_device("bar-till");
  EXPECT_EQ(submit("training.start", "5")[0].payload,
            parsed(R"({"deviceId":"bar-till","startedByStaffId":"owner"})"));
  // This account may not start training but may end it. The end copies the two times just as they
  // were sent and drops the extra member.
  act_as("nobody");
  EXPECT_EQ(submit("training.end", R"({"startedAt":"a","endedAt":"b","more":1})")[0].payload,
            parsed(R"({"deviceId":"bar-till","endedAt":"b","startedAt":"a"})"));
}

}  // namespace
}  // namespace tessaron::test
