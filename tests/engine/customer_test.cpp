/*
 * Drives the customer commands through the till fixture and checks what they leave behind: refusal
 * texts, stored rows, search pages and single records. A base payload for a company named Acme is
 * overlaid with a case's own fields, so a case states just what differs. Commands write, then
 * query functions or plain SQL read the same database back. The later cases attach customers to
 * orders and follow VAT stamps, price lists and activity counts, where the order of the commands
 * decides the outcome.
 */
#include "queries/customer.h"

#include "support/engine/till_test.h"

namespace tessaron::test {
namespace {

using json::Object;

class Customer : public TillTest {
 protected:
  Customer() {
    set("customers.enabled", "true");
    set("customers.groups", R"({"groups":[{"id":"trade"}]})");
  }

  // Keys in `more` win over the base, so `{"kind":"individual"}` makes Acme an individual and
  // leaves its name alone.
  static json::Value customer(const Payload& more = "{}") {
    return Object{{"fields", with(R"({"kind":"company","displayName":"Acme"})", more)}};
  }
  std::string create(const Payload& more = "{}") {
    return made(submit("customer.create", customer(more)), "customerId");
  }
  static json::Value on_order(const std::string& order, const std::string& customer) {
    return Object{{"orderId", order}, {"customerId", customer}};
  }
  // The total ignores limit and offset: three matches with a limit of 1 and an offset of 1 give "C
  // 500, of 3". An empty page gives just "of 0".
  std::string found(const queries::CustomerSearch& search) {
    const auto page = must(queries::customer_list_page(db(), search));
    std::string names;
    for (const auto& view : page.items) names += view.fields.display_name + ", ";
    return names + fmt::format("of {}", page.total);
  }
};

TEST_F(Customer, FieldsAreCheckedAndTidied) {
  const std::pair<const char*, std::string_view> cases[] = {
      {R"({"kind":"Company"})", "INVARIANT: kind must be 'individual' or 'company'"},
      {R"({"displayName":" "})", "INVARIANT: a customer needs a name"},
      {R"({"vatTreatment":"Exempt"})", "INVARIANT: unknown vatTreatment 'Exempt'"},
      {R"({"country":" g1 "})", "INVARIANT: country must be a two-letter ISO code, not 'G1'"},
      {R"({"vatPayer":"maybe"})", "INVARIANT: unknown vatPayer 'maybe'"},
      {R"({"groupId":" vip "})", "INVARIANT: this venue has no customer group 'vip'"},
  };
  for (const auto& [fields, expected] : cases)
    EXPECT_EQ(refusal("customer.create", customer(fields)), expected);

  // Tidying drops this individual's vatNumber and the blank groupId, trims the name, turns " ge "
  // into "GE" and fills in the standard vatTreatment.
  create(R"({"kind":"individual","displayName":" Nino ","country":" ge ","vatNumber":"GE1","groupId":" "})");
  EXPECT_EQ(json::to_text(must(queries::customer_list_page(db(), {})).items.at(0).fields),
            R"({"kind":"individual","country":"GE","displayName":"Nino","vatTreatment":"standard"})");

  set("customers.enabled", "false");
  // No customer fields are passed, yet the refusal names the module, so the switch is looked at
  // before the fields.
  EXPECT_EQ(refusal("customer.create"), "INVARIANT: the customers module is switched off for this venue");
  act_as("nobody");
  // The module is still off here, so FORBIDDEN shows that the permission is checked earlier still.
  EXPECT_EQ(refusal("customer.create"), "FORBIDDEN: this account may not customers.write");
}

TEST_F(Customer, AnUpdateReplacesTheFieldsButNotTheKindAndMayKeepADeletedGroup) {
  const Object id{{"customerId", create(R"({"groupId":"trade","email":"a@acme.test"})")}};
  set("customers.groups", "{}");
  EXPECT_EQ(refusal("customer.update", with(customer(R"({"kind":"individual"})"), id)),
            "INVARIANT: a customer's kind cannot change — archive this record and create the other kind");
  // The update sends no email, so the stored one becomes NULL. The group is no longer configured
  // but is the one this customer already had, which is why it passes here and is refused for a new
  // customer below.
  submit("customer.update", with(customer(R"({"groupId":"trade"})"), id));
  EXPECT_EQ(rows("SELECT group_id, email FROM customers"), "trade|NULL");
  EXPECT_EQ(refusal("customer.create", customer(R"({"groupId":"trade"})")),
            "INVARIANT: this venue has no customer group 'trade'");
}

TEST_F(Customer, TheRegistryIsSearchedLiterallyAndByPhoneDigits) {
  create(R"({"displayName":"b 50%","phone":"+995 555-12-34"})");
  create(R"({"displayName":"C 500","kind":"individual"})");
  submit("customer.archive", Object{{"customerId", create(R"({"displayName":"A"})")}, {"archived", true}});

  // A blank query filters nothing. Names sort without regard to case, and the archived A, hidden
  // here, comes last once it is included.
  EXPECT_EQ(found({.query = " "}), "b 50%, C 500, of 2");
  // An offset without a limit skips nothing: at offset 2 the three matches are still listed in
  // full.
  EXPECT_EQ(found({.include_archived = true, .offset = 2}), "b 50%, C 500, A, of 3");
  EXPECT_EQ(found({.include_archived = true, .limit = 1, .offset = 1}), "C 500, of 3");
  EXPECT_EQ(found({.kind = "individual"}), "C 500, of 1");
  EXPECT_EQ(found({.query = "50%"}), "b 50%, of 1");
  // As SQL wildcards, the `%` above would also match "C 500", and this `_` would match its "500".
  EXPECT_EQ(found({.query = "5_0"}), "of 0");
  // Digits alone are compared: 51234 lies within 9955551234. The 51 of the next query lies there
  // too but finds nothing, so a number that short is not tried against phones.
  EXPECT_EQ(found({.query = "(512) 34"}), "b 50%, of 1");
  EXPECT_EQ(found({.query = "51"}), "of 0");
}

TEST_F(Customer, OneCustomerIsReadByIdWhateverItIsCalledNowAndArchivedOrNot) {
  const auto id = create(R"({"email":"a@acme.test"})");
  submit("customer.update", with(customer(R"({"displayName":"Acme Trading"})"), Object{{"customerId", id}}));
  submit("customer.archive", Object{{"customerId", id}, {"archived", true}});

  const auto read = must(queries::query_customer(db(), id));
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->customer_id, id);
  EXPECT_TRUE(read->archived);
  EXPECT_EQ(json::to_text(read->fields),
            R"({"kind":"company","displayName":"Acme Trading","vatTreatment":"standard"})");
  EXPECT_FALSE(must(queries::query_customer(db(), "nobody")).has_value());
}

TEST_F(Customer, AnExemptionZeroesTheVatUntilItIsLiftedOrMoneyIsTaken) {
  const auto embassy = create(R"({"vatTreatment":"exempt"})");
  const auto order = open_order();
  add(order, "beer");
  add(order, "wine");
  const auto stamps = [&] { return rows("SELECT vat_bp, vat_bp_natural FROM order_items ORDER BY id"); };

  submit("order.assign_customer", on_order(order, embassy));
  // The repeat must not take the zeroed rate for the natural one, or clearing the customer would
  // bring back 0 instead of 1000 and 2000.
  submit("order.assign_customer", on_order(order, embassy));
  EXPECT_EQ(stamps(), "0|1000\n0|2000");
  submit("order.clear_customer", Object{{"orderId", order}});
  EXPECT_EQ(stamps(), "1000|NULL\n2000|NULL");
  EXPECT_EQ(refusal("order.clear_customer", Object{{"orderId", order}}),
            "INVARIANT: no customer is attached to this order");

  open_register();
  pay_by(order, "cash", 100);
  EXPECT_EQ(refusal("order.assign_customer", on_order(order, embassy)),
            "ILLEGAL_STATE: a payment has been taken — the order's VAT can no longer change");
  // A customer with the standard treatment leaves the VAT as it is, so the payment does not stand
  // in the way.
  submit("order.assign_customer", on_order(order, create()));
  submit("customer.archive", Object{{"customerId", embassy}, {"archived", true}});
  // The payment would also forbid this exempt customer, so the archived state is checked first.
  EXPECT_EQ(refusal("order.assign_customer", on_order(order, embassy)),
            "INVARIANT: that customer is archived");
}

TEST_F(Customer, ThePriceListFollowsOnlyWhileTheOrderHasNoLines) {
  set("catalog.priceLists", R"({"lists":[{"id":"wholesale","adjustBp":-1000}]})");
  set("pricing.bindings", R"({"rules":[{"when":{"customerGroup":"trade"},"priceListId":"wholesale"}]})");
  const auto trader = create(R"({"groupId":"trade"})");
  const auto order = open_order();

  submit("order.assign_customer", on_order(order, trader));
  EXPECT_EQ(rows("SELECT price_list_id FROM orders"), "wholesale");
  submit("order.clear_customer", Object{{"orderId", order}});
  add(order, "beer");
  // With a beer on the order the same customer no longer brings the wholesale list. The NULL also
  // shows that the earlier clearing did not leave that list behind.
  submit("order.assign_customer", on_order(order, trader));
  EXPECT_EQ(rows("SELECT price_list_id FROM orders"), "NULL");
}

TEST_F(Customer, ActivityCountsVisitsAndBookings) {
  set("reservations.enabled", "true");
  open_register();
  const auto id = create();
  const auto visit = [&] {
    auto order = bill(100);
    submit("order.assign_customer", on_order(order, id));
    clock.advance(std::chrono::hours(1));
    return order;
  };
  const auto closed_at = pay_by(visit(), "cash", 100).back().created_at;
  // This visit ends without a payment and counts neither as open nor as closed: of three visits
  // the activity reports one of each.
  submit("order.close", Object{{"orderId", visit()}});
  visit();
  const Object booking{
      {"partyName", "Acme"}, {"customerId", id}, {"startsAt", "2027-01-01T20:00"}, {"durationMin", 1}};
  const auto reservation = made(submit("reservation.create", Object{{"fields", booking}}), "reservationId");
  submit("reservation.no_show", Object{{"reservationId", reservation}});

  // lastOrderAt is the moment the first visit was paid, although two more visits came later.
  EXPECT_EQ(json::to_value(must(queries::query_customer_activity(db(), id))),
            with(Object{{"lastOrderAt", closed_at}}, R"({"ordersOpen":1,"ordersClosed":1,"reservationsMade":1,
                "reservationsCancelled":0,"reservationsNoShow":1,"lastReservationAt":"2027-01-01T20:00"})"));
}

}  // namespace
}  // namespace tessaron::test
