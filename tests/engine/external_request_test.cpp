/*
 * Follows requests that the venue sends towards the platform: a decision on a new order, an
 * "almost ready" notice and a cancel. A request is stored on the order with an id, and the intake
 * service later reports on it by that id. The tests ask in one role, report as "intake-bridge" and
 * read the order's view in between. A refusal is compared by its full text, so the order in which
 * the engine checks things counts too.
 */
#include "support/engine/external_order_test.h"

namespace tessaron::test {
namespace {

using json::Object;

class ExternalRequest : public ExternalOrderTest {
 protected:
  // The fields of `more` are laid over the defaults, so a test can replace the action or leave it
  // as "accept". The actor stays set after the call.
  std::string ask_decision(const std::string& actor, const std::string& point, const Payload& more = "{}") {
    act_as(actor);
    return refusal("external_order.request_decision",
                   with(about("a", Object{{"action", "accept"}, {"decisionPoint", point}}), more));
  }

  /// The intake service's report on the stored request of one kind.
  std::string report(std::string type, std::string_view request_key, const Payload& outcome) {
    // The role is left on the intake service, so a caller has to act as someone else before the
    // next request.
    act_as("intake-bridge");
    // The id is read from the view at the time of the call. An `outcome` with its own "requestId"
    // overrides it, which is how a report on an older request is made.
    return refusal(std::move(type),
                   with(about("a", Object{{"requestId", view("a")[request_key]["requestId"]}}), outcome));
  }
};

// Authority is checked before the order is looked up, so no order is needed here.
TEST_F(ExternalRequest, OnlyTheVenuesDecisionPointDecides) {
  // The order does not exist, so this is how a request that has the authority ends.
  const std::string allowed = "NOT_FOUND: external order not found";
  const std::string not_here = "FORBIDDEN: this station does not handle online-order decisions";
  EXPECT_EQ(ask_decision("waiter", "front"), allowed);
  EXPECT_EQ(ask_decision("kds", "front"), "FORBIDDEN: front-desk decisions require order-write permission");
  EXPECT_EQ(ask_decision("kds", "expo"), not_here);
  set("kds.acceptIntake", "true");
  EXPECT_EQ(ask_decision("kds", "expo"), allowed);
  EXPECT_EQ(ask_decision("stranger", "expo"),
            "FORBIDDEN: online-order decisions require station or order-write authority");
  set("stations.acceptIntake", "false");
  // Switching off "stations.acceptIntake" outweighs "kds.acceptIntake", which is still on from
  // above.
  EXPECT_EQ(ask_decision("kds", "expo"), not_here);

  set("stations", R"([{"id":"grill"},{"id":"bar","output":"printer"}])");
  // The venue's point and the request's point are set to the same value each time, so a refusal
  // comes from the point itself and not from a mismatch. "bar" only prints, "gone" is not in the
  // list, and "roof" is no known kind of point.
  const std::pair<std::string, std::string> points[] = {
      {"station:bar", "FORBIDDEN: the decision station has no screen"},
      {"station:gone", "FORBIDDEN: the decision station has no screen"},
      {"roof", "FORBIDDEN: invalid decision point"},
      {"station:grill", allowed}};
  for (const auto& [point, outcome] : points) {
    set("stations.intakeDecisionPoint", point);
    EXPECT_EQ(ask_decision("kds", point), outcome);
  }
  set("stations.enabled", "false");
  EXPECT_EQ(ask_decision("kds", "station:grill"), not_here);
}

// A request blocks a second one until the intake service reports that it failed. Refused input
// leaves nothing pending, or the first valid request would be turned away.
TEST_F(ExternalRequest, ADecisionIsAskedForAgainOnlyAfterItFailed) {
  receive("a");
  for (const auto* bad :
       {R"({"action":"maybe"})", R"({"prepTimeMinutes":0})", R"({"action":"reject","reason":" "})"}) {
    EXPECT_EQ(ask_decision("waiter", "front", bad), "INVARIANT: invalid online-order decision");
  }
  EXPECT_EQ(ask_decision("waiter", "front"), "(accepted)");
  EXPECT_EQ(ask_decision("waiter", "front"),
            "ILLEGAL_STATE: this order already has a decision or a pending request");
  // Still acting as the waiter and sending no payload: the role is checked before the missing
  // fields are.
  EXPECT_EQ(refusal("external_order.decision_failed"),
            "FORBIDDEN: only the master intake service resolves requests");

  const auto fail = [&](const Payload& outcome) {
    return report("external_order.decision_failed", "decisionRequest", outcome);
  };
  // The reports refused from here on leave the request open, so the "timeout" report further down
  // can still close it.
  EXPECT_EQ(fail(R"({"error":"x","requestId":"older"})"),
            "ILLEGAL_STATE: decision request is no longer pending");
  EXPECT_EQ(fail(R"({"error":" "})"), "INVARIANT: decision failure needs a bounded explanation");
  // The explanation's bound is the failure's own; any other text keeps the payload's.
  const std::string overlong(4001, 'x');
  EXPECT_EQ(fail(Object{{"error", overlong}}), "INVARIANT: decision failure needs a bounded explanation");
  EXPECT_EQ(fail(Object{{"error", "timeout"}, {"detail", overlong}}),
            "INVARIANT: external_order.decision_failed: `detail` is over 4000 characters");
  EXPECT_EQ(fail(R"({"error":"timeout"})"), "(accepted)");
  EXPECT_EQ(view("a")["decisionRequest"]["error"], "timeout");
  EXPECT_EQ(ask_decision("waiter", "front"), "(accepted)");
  // Asking again starts a fresh request, so the old error must not stay in the view.
  EXPECT_TRUE(view("a")["decisionRequest"]["error"].is_null());
}

// A request stays open after a failure report: the same id can still be reported as sent, which
// clears the error. Once sent, it takes no later failure and no second request.
TEST_F(ExternalRequest, ThePlatformIsToldAlmostReadyOnce) {
  const auto ask = [&](const char* actor = "kds") {
    act_as(actor);
    return refusal("external_order.request_ready_soon", about("a"));
  };
  receive("a");
  EXPECT_EQ(ask(), "ILLEGAL_STATE: only an accepted order can be almost ready");
  act_as("intake-bridge");
  submit("external_order.accept", about("a"));
  EXPECT_EQ(ask("stranger"), "FORBIDDEN: almost ready needs the kitchen or order-write permission");
  EXPECT_EQ(ask(), "(accepted)");
  EXPECT_EQ(ask(), "ILLEGAL_STATE: almost ready is already on its way");
  EXPECT_EQ(report("external_order.ready_soon_failed", "readySoon", R"({"error":"timeout"})"), "(accepted)");
  EXPECT_EQ(view("a")["readySoon"]["error"], "timeout");
  EXPECT_EQ(report("external_order.ready_soon_sent", "readySoon", R"({"sentAt":"now"})"), "(accepted)");
  EXPECT_FALSE(view("a")["readySoon"].find("error"));
  EXPECT_EQ(report("external_order.ready_soon_failed", "readySoon", R"({"error":"late"})"),
            "ILLEGAL_STATE: that almost ready request is no longer open");
  EXPECT_EQ(ask(), "ILLEGAL_STATE: the platform has already been told");
}

TEST_F(ExternalRequest, TheVenuesCancelNeedsAManagerAndVoidsInTheirName) {
  accept("a");
  const auto approved = fill(R"({"approval":$})", approval_by("manager"));
  // `more` goes over the default payload and can replace the reason, add an approval or, as at the
  // end, point to order "b".
  const auto ask = [&](const char* actor, const Payload& more = "{}") {
    act_as(actor);
    return refusal("external_order.request_cancel", with(about("a", R"({"reason":" no buns "})"), more));
  };
  // The reason is checked before the role: the same actor gets the reason's refusal first and the
  // role's refusal once the reason is good.
  EXPECT_EQ(ask("intake-bridge", R"({"reason":" "})"), "INVARIANT: a cancel needs a reason");
  EXPECT_EQ(ask("intake-bridge"), "FORBIDDEN: cancelling a platform order is a manager's act");
  EXPECT_EQ(ask("waiter"), "APPROVAL_REQUIRED: cancelling a platform order requires approval");
  EXPECT_EQ(ask("manager"), "(accepted)");
  EXPECT_EQ(ask("manager"), "ILLEGAL_STATE: a cancel is already on its way to the platform");
  // A failure closes the request, so an identical second report is refused and a new request
  // becomes possible.
  EXPECT_EQ(report("external_order.cancel_failed", "cancelRequest", R"({"error":"refused"})"), "(accepted)");
  EXPECT_EQ(report("external_order.cancel_failed", "cancelRequest", R"({"error":"refused"})"),
            "ILLEGAL_STATE: that cancel request is no longer open");
  EXPECT_EQ(ask("waiter", approved), "(accepted)");

  act_as("intake-bridge");
  // The last event is the local void. It takes the trimmed reason, the asker and the approver from
  // the stored request, and the "theirs" sent with this cancel does not appear in it.
  EXPECT_EQ(
      submit("external_order.cancel", about("a", R"({"reason":"theirs"})")).back().payload.dump(),
      R"({"approvedByStaffId":"manager","reason":"venue_cancelled: no buns","voidedByStaffId":"waiter"})");

  accept("b");
  sync("b", "picked_up");
  EXPECT_EQ(ask("manager", about("b")),
            "ILLEGAL_STATE: this order has been handed over and can no longer be cancelled");
}

}  // namespace
}  // namespace tessaron::test
