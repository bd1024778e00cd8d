/*
 * Checks when a command needs a second person's approval and how wrong PINs are slowed down, using
 * two small commands that do nothing but ask for it. One asks only from a configured amount
 * upwards, the other whenever the actor lacks the permission. Both return no events, so
 * "(accepted)" means that the approval check alone let the command through.
 */
#include "engine/core/approvals.h"

#include "support/engine/engine_test.h"

namespace tessaron::test {
namespace {

using namespace std::chrono_literals;

// Shared by both commands; the amount may be left out because a refund never sends one.
struct CompPayload {
  RECORD(CompPayload);
  FIELD(i64, amount, defaulted);
  FIELD(std::optional<Approval>, approval);
};

// Read from the venue's settings on each command, so a test can change it between two attempts.
constexpr auto threshold = config::integer("threshold", "");

Result<engine::Drafts> comp(const engine::Context& context, const Command& command) {
  const auto payload = TRY(engine::decode<CompPayload>(command));
  TRY(engine::approval_over_threshold(context, threshold, payload.amount, payload.approval, "comping",
                                      Permission::OrderComp));
  return {};
}

Result<engine::Drafts> refund(const engine::Context& context, const Command& command) {
  const auto payload = TRY(engine::decode<CompPayload>(command));
  TRY(engine::authorize_or_approve(context, payload.approval, "refunding", Permission::OrderRefund));
  return {};
}

class Approvals : public EngineTest {
 protected:
  Approvals() : EngineTest({engine::route("comp", comp), engine::route("refund", refund)}) {}

  std::string refund_approved_by(std::string_view approver, std::string_view pin = "1234") {
    return refusal("refund", R"({"approval":)" + approval_by(approver, pin) + "}");
  }
};

TEST_F(Approvals, ThePermissionOrASecondPersonWhoHoldsIt) {
  // One approver for each way to fail: this one has no PIN, the next is inactive.
  add_staff("new", "manager", std::nullopt);
  add_staff("gone", "manager");
  must(db().run("UPDATE staff SET active = 0 WHERE id = 'gone'"));

  EXPECT_EQ(refusal("refund"), "(accepted)");
  // The owner needs no approval for a refund, but naming oneself as approver is refused all the
  // same.
  EXPECT_EQ(refund_approved_by("owner"), "APPROVAL_REQUIRED: an approval needs a second person");

  act_as("waiter");
  const auto unapproved = attempt("refund");
  EXPECT_EQ(refusal_of(unapproved), "APPROVAL_REQUIRED: refunding requires approval");
  // The refusal also carries the permission that was lacking, apart from its text.
  EXPECT_EQ(unapproved.error().permission, "order.refund");
  EXPECT_EQ(refund_approved_by("system"), "APPROVAL_REQUIRED: approver not found");
  EXPECT_EQ(refund_approved_by("gone"), "APPROVAL_REQUIRED: approver is inactive");
  // The waiter is the actor too, yet the missing permission is what gets reported.
  EXPECT_EQ(refund_approved_by("waiter"), "APPROVAL_REQUIRED: approver may not approve this");
  EXPECT_EQ(refund_approved_by("new"), "APPROVAL_REQUIRED: approver has no PIN set");
  EXPECT_EQ(refund_approved_by("manager"), "(accepted)");
}

TEST_F(Approvals, AThresholdBindsFromItsAmountUpwards) {
  // With no threshold set, no amount needs approval.
  EXPECT_EQ(refusal("comp", R"({"amount":9000})"), "(accepted)");
  set("threshold", "500");
  EXPECT_EQ(refusal("comp", R"({"amount":499})"), "(accepted)");
  // The owner is acting, so from the threshold upwards even the owner has to ask.
  EXPECT_EQ(refusal("comp", R"({"amount":500})"), "APPROVAL_REQUIRED: comping requires approval");
  // An amount of 1 needs no approval, but one that is sent is checked anyway.
  EXPECT_EQ(refusal("comp", R"({"amount":1,"approval":)" + approval_by("manager", "0000") + "}"),
            "APPROVAL_REQUIRED: approver's PIN invalid");
  set("threshold", "5.00");
  // "5.00" is no integer and counts as no threshold at all, not as 5 or 500.
  EXPECT_EQ(refusal("comp", R"({"amount":9000})"), "(accepted)");
}

TEST_F(Approvals, WrongPinsInRefusedCommandsSlowGuessingDown) {
  // Three wrong PINs are free. They are remembered although each command was refused, or the waits
  // below would never begin.
  for (int n = 0; n < 3; ++n) refund_approved_by("manager", "0000");
  // The fourth wrong PIN costs 1 s, each further one doubles that, and it stays at 16 s. During a
  // wait the right PIN is refused too, without making the wait longer.
  for (const int wait : {1, 2, 4, 8, 16, 16}) {
    EXPECT_EQ(refund_approved_by("manager", "0000"), "APPROVAL_REQUIRED: approver's PIN invalid");
    EXPECT_EQ(refund_approved_by("manager"),
              fmt::format("INVARIANT: too many wrong PINs — wait {}s and try again", wait));
    // Stops 1 ms short: the remaining time is rounded up to 1 s, never shown as 0.
    clock.advance(wait * 1s - 1ms);
    EXPECT_EQ(refund_approved_by("manager"), "INVARIANT: too many wrong PINs — wait 1s and try again");
    clock.advance(1ms);
  }
  EXPECT_EQ(refund_approved_by("manager"), "(accepted)");
  // A right PIN clears both the count and the time, so the next mistake starts from nothing.
  EXPECT_EQ(rows("SELECT pin_attempts, pin_attempt_at FROM staff WHERE id = 'manager'"), "0|NULL");
}

}  // namespace
}  // namespace tessaron::test
