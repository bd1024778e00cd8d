/*
 * Drives the queue of daily closes and the day's reports through the device's commands, and
 * compares their answers and refusals with exact JSON or text. A put makes a revision pending,
 * recorded attempts then retry or settle it, and the listing shows what the row keeps. Tests that
 * need a state set it behind the commands, by SQL or by the clock.
 */
#include "engine/core/engine.h"
#include "support/app/app_test.h"

namespace tessaron::test {
namespace {

class CloseQueue : public AppTest {
 protected:
  CloseQueue() { invoke("setup_master"); }

  static constexpr auto document = R"({"businessDate":"2026-03-13","payload":"{}"})";

  // Doubled braces are literal ones to fmt. The outcome and detail go in unescaped, so they must
  // hold no quotes or backslashes.
  static std::string push(i64 revision, std::string_view outcome, std::string_view detail = "") {
    return fmt::format(R"({{"businessDate":"2026-03-13","revision":{},"outcome":"{}","detail":"{}"}})",
                       revision, outcome, detail);
  }

  // Answers true when the attempt was recorded and false when the revision is not the pending one;
  // an outcome it does not know is an error instead.
  json::Value record(i64 revision, std::string_view outcome, std::string_view detail = "") {
    return invoke("close_queue_record_attempt", push(revision, outcome, detail));
  }

  std::string queue() { return answer("close_queue_list"); }
};

// A retry leaves revision 1 pending, so the rejection after it still counts; the rejection settles
// it, so the late push is turned away and attempts stay at 2.
TEST_F(CloseQueue, OnlyThePendingRevisionCanBeSettled) {
  invoke("close_queue_put", document);
  EXPECT_EQ(record(1, "retry", "offline"), true);
  EXPECT_EQ(record(1, "rejected", "period locked"), true);
  EXPECT_EQ(record(1, "pushed"), false);
  EXPECT_THAT(queue(), testing::HasSubstr(R"("status":"rejected","attempts":2,"lastError":"period locked")"));

  // Putting the same document again opens revision 2, and an answer to revision 1 no longer
  // applies. Attempts run on across revisions, 2 + 1 = 3, and the detail of a push lands in
  // warnings, where that of a rejection went to lastError.
  invoke("close_queue_put", document);
  EXPECT_EQ(record(1, "pushed"), false);
  EXPECT_EQ(record(2, "pushed", "[]"), true);
  EXPECT_THAT(
      queue(),
      testing::HasSubstr(
          R"([{"businessDate":"2026-03-13","revision":2,"payload":"{}","status":"pushed","attempts":3,)"
          R"("lastError":null,"warnings":"[]","pushedAt":"2026-03-14T12:00:00.000Z"}])"));

  // Even a pushed close becomes pending again: its warnings and push time are cleared, its
  // attempts kept.
  invoke("close_queue_put", document);
  EXPECT_THAT(queue(), testing::HasSubstr(
                           R"("pending","attempts":3,"lastError":null,"warnings":null,"pushedAt":null}])"));
}

TEST_F(CloseQueue, RefusesWhatItCannotRecord) {
  // Outcomes are case-sensitive, and are checked before the row is looked up: the queue is still
  // empty here, yet this is not NOT_FOUND.
  EXPECT_EQ(failure("close_queue_record_attempt", push(1, "Pushed")),
            "INVARIANT: unknown close-queue outcome Pushed");
  EXPECT_EQ(failure("close_queue_record_attempt", push(1, "retry")),
            "NOT_FOUND: no queued close for 2026-03-13");

  // The first date has the right form but names no real day. The last refusal goes on with more
  // detail, so just its beginning is compared.
  for (const auto& [arguments, refusal] : std::vector<std::pair<std::string, std::string>>{
           {R"({"businessDate":"2026-02-30","payload":"{}"})",
            "INVARIANT: business date 2026-02-30 is not a date like 2026-03-28"},
           {R"({"businessDate":"13.03.2026","payload":"{}"})",
            "INVARIANT: business date 13.03.2026 is not a date like 2026-03-28"},
           {R"({"businessDate":"2026-03-13","payload":"{\"revenue\":["})",
            "INVARIANT: close document is not JSON: "}}) {
    EXPECT_THAT(failure("close_queue_put", arguments), testing::StartsWith(refusal)) << arguments;
  }
  EXPECT_EQ(queue(), R"({"status":"ok","data":[]})");

  invoke("close_queue_put", document);
  // The revision is set to 2^53 - 1, the largest integer in the safe range, so that the next put
  // would have to step past it.
  with_engine([](auto& engine) {
    must(engine.write_unlogged(
        [&](db::Connection& db) { return db.run("UPDATE close_queue SET revision = 9007199254740991"); }));
  });
  EXPECT_EQ(failure("close_queue_put", document), "INVARIANT: close revision exceeds the safe integer range");
}

TEST_F(CloseQueue, TheCloseOfAQuietNightIsEmptyAndStillYesterdays) {
  // At 05:59 UTC on the 15th the business day is still the 14th, so a command given no date must
  // answer for the 14th.
  clock.set(*parse_timestamp("2026-03-15T05:59:00Z"));
  EXPECT_EQ(answer("get_daily_close"),
            R"({"status":"ok","data":)"
            R"({"businessDate":"2026-03-14","zReportRefs":[],"revenue":[],"discountsMinor":0,"compsMinor":0,)"
            R"("voidsMinor":0,"tipsMinor":0,"roundingMinor":0,"writeOffsMinor":0,"unsettledMinor":0,)"
            R"("currencyMixed":false,"charges":[],"payments":[],"itemSales":[]}})");
  EXPECT_EQ(invoke("get_day_summary")["businessDate"], "2026-03-14");
  EXPECT_EQ(invoke("get_day_summary", R"({"businessDate":""})")["businessDate"], "");
}

TEST_F(CloseQueue, ADateThatWasGivenNeedsNoToday) {
  // Without its settings the device cannot tell what today is, but it can still read a date it is given.
  with_engine([](auto& engine) {
    must(engine.write_unlogged(
        [&](db::Connection& db) { return db.run("ALTER TABLE venue_config RENAME TO venue_config_lost"); }));
  });
  for (const auto* command : {"get_day_summary", "get_daily_close"}) {
    EXPECT_EQ(failure(command), "internal error") << command;
    EXPECT_THAT(answer(command, R"({"businessDate":"2026-03-13"})"), testing::StartsWith(R"({"status":"ok")"))
        << command;
  }
}

}  // namespace
}  // namespace tessaron::test
