/*
 * Registers a few small commands and calls them by name with JSON text, to pin down how the
 * dispatcher reads arguments, words its answers, orders its calls and keeps a slow read apart. In
 * the tests `answer` gives the full JSON reply, `invoke` the data of a successful one and
 * `failure` the message of a refused one. `test_slow_read` also meets its test at the global
 * `slow_reads`, which has to be filled before that command is called. The last test exercises the
 * event backlog by itself.
 */
#include <future>
#include <latch>

#include "app/command.h"
#include "app/event_backlog.h"
#include "base/log.h"
#include "db/connection.h"
#include "support/app/app_test.h"

namespace tessaron::app {
namespace {

using test::must;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// Lets a test hold a command in the middle of its work.
struct Turnstile {
  // Counted down by the command and awaited by the test; `released` works the other way round. A
  // latch cannot be raised again, so a turnstile serves one call.
  std::latch reached{1};
  std::latch released{1};
};

/// Where `test_slow_read` waits; a test that holds one sets it up afresh.
std::optional<Turnstile> slow_reads;

std::string test_echo(Call&, const std::string& order_id, std::optional<u32> count) {
  return fmt::format("{} {}", order_id, count.value_or(0));
}
COMMAND(test_echo, "orderId, count", "");

// A `how` that matches none of the names, such as "storage", falls through to the storage error at
// the end.
Result<> test_fail(Call& call, const std::string& how) {
  if (how == "rejected") return with_permission(approval_required("ask a manager"), "order.void");
  if (how == "told") return failed("the drawer is stuck");
  if (how == "thrown") throw std::runtime_error("a secret cause");
  if (how == "query")
    return call.read([](db::Connection& db) { return db.run("SELECT secret FROM nowhere"); });
  return storage_error("a secret cause");
}
COMMAND(test_fail, "how", "");

Result<i64> test_slow_read(Call& call) {
  return call.read([&](db::Connection& db) {
    auto& turnstile = *slow_reads;
    // Signals before it waits: the test opens `released` after seeing this latch, so the other
    // order would leave both sides waiting for good.
    turnstile.reached.count_down();
    turnstile.released.wait();
    return db.one<i64>("SELECT COUNT(*) FROM device_registry");
  });
}
SLOW_COMMAND(test_slow_read, "", "");

Result<i64> test_read(Call& call) {
  return call.read([](db::Connection& db) { return db.one<i64>("SELECT COUNT(*) FROM device_registry"); });
}
COMMAND(test_read, "", "");

json::Value test_keep(Call&, const json::Value& document) {
  return document;
}
COMMAND(test_keep, "document", "");

using Dispatching = test::AppTest;

TEST_F(Dispatching, ReadsArgumentsInOrderAndNamesTheFirstBadOne) {
  EXPECT_EQ(answer("test_echo", R"({"orderId":"a","count":2,"other":1})"), R"({"status":"ok","data":"a 2"})");
  EXPECT_EQ(invoke("test_echo", R"({"orderId":"a","count":null})"), "a 0");
  EXPECT_EQ(invoke("test_echo", R"({"orderId":"a"})"), "a 0");

  // With `count` at -1 both arguments are bad, yet the first in declared order is the one named.
  // Empty text and an array count as holding no keys.
  for (const auto* arguments : {R"({"count":-1})", "", "[]"}) {
    EXPECT_EQ(
        failure("test_echo", arguments),
        "invalid args `orderId` for command `test_echo`: command test_echo missing required key orderId");
  }
  // 4294967296 is 2^32, one more than a u32 can hold.
  for (const std::string count : {"-1", "2.0", "4294967296", "\"2\""}) {
    EXPECT_THAT(failure("test_echo", R"({"orderId":"a","count":)" + count + "}"),
                ::testing::StartsWith("invalid args `count` for command `test_echo`: invalid "));
  }
  EXPECT_THAT(failure("test_echo", "{"), ::testing::StartsWith("invalid args for command `test_echo`: "));
}

TEST_F(Dispatching, CountsNoKeyOfTheWebViewTwice) {
  // The column is that of the closing quote of the repeated key: the second "orderId" fills
  // columns 26 to 34.
  EXPECT_EQ(failure("test_echo", R"({"orderId":"a","count":1,"orderId":"b"})"),
            "invalid args `orderId` for command `test_echo`: duplicate field `orderId` at line 1 column 34");
  EXPECT_EQ(failure("test_keep", R"({"document":{"lines":1,"lines":2}})"),
            "invalid args `document` for command `test_keep`: duplicate field `lines` at line 1 column 30");
  // The command does not read `other`, but the text still has to be valid JSON to its end.
  EXPECT_EQ(failure("test_echo", R"({"orderId":"a","other":{"x":[1,}})"),
            "invalid args for command `test_echo`: expected value at line 1 column 32");
  // What the command does not read may say anything, once.
  EXPECT_EQ(invoke("test_echo", R"({"orderId":"a","other":1,"other":2})"), "a 0");
  EXPECT_EQ(invoke("test_keep", R"({"document":{"b":[{"a":1}],"a":null}})").dump(),
            R"({"a":null,"b":[{"a":1}]})");
}

TEST_F(Dispatching, MatchesNamesExactly) {
  for (const std::string name : {"", "test_ech", "test_echo ", "Test_echo"}) {
    EXPECT_EQ(answer(name), R"({"status":"error","error":"Command )" + name + R"( not found"})");
  }
}

TEST_F(Dispatching, ShowsRejectionsAndHidesCauses) {
  std::mutex mutex;
  std::vector<std::string> logged;
  const log::Listener listener([&](log::Level level, std::string_view line) {
    const std::lock_guard lock(mutex);
    if (level == log::Level::Error) logged.emplace_back(line);
  });
  const auto error = [&](const std::string& how) {
    std::unique_lock lock(mutex);
    logged.clear();
    // Released before the call, because the listener takes the same mutex for a line logged
    // meanwhile.
    lock.unlock();
    return answer("test_fail", R"({"how":")" + how + R"("})");
  };
  EXPECT_EQ(failure("test_read"), "device not set up");
  invoke("setup_master");

  EXPECT_EQ(error("rejected"),
            R"({"status":"error","error":{"kind":"rejected","rejection":{"code":"APPROVAL_REQUIRED",)"
            R"("message":"ask a manager","permission":"order.void","reason":null}}})");
  EXPECT_THAT(logged, IsEmpty());
  EXPECT_EQ(error("told"),
            R"({"status":"error","error":{"kind":"internal","message":"the drawer is stuck"}})");
  EXPECT_THAT(logged, IsEmpty());

  // The operator sees the same sentence whatever the cause, which only the log is told.
  const struct {
    const char* how;
    const char* logged;
  } causes[] = {
      {"storage", "engine failure: storage: a secret cause"},
      {"query", "query failure: no such table: nowhere"},
      {"thrown", "engine failure: internal: test_fail failed unexpectedly: a secret cause"},
  };
  for (const auto& cause : causes) {
    EXPECT_EQ(error(cause.how),
              R"({"status":"error","error":{"kind":"internal","message":"internal error"}})");
    EXPECT_THAT(logged, ElementsAre(cause.logged)) << cause.how;
  }
}

TEST_F(Dispatching, KeepsCallOrderAndAnswersEverythingBeforeStopping) {
  std::vector<std::string> answers;
  std::vector<std::string> expected;
  for (int count = 0; count < 200; ++count) {
    expected.push_back(fmt::format(R"({{"status":"ok","data":"a {}"}})", count));
    application->invoke({"test_echo", fmt::format(R"({{"orderId":"a","count":{}}})", count), "main",
                         [&](std::string text) { answers.push_back(std::move(text)); }});
  }
  // Destroying the application has to deliver what is still queued; after that `answers` is
  // complete and no longer written to.
  application.reset();
  EXPECT_EQ(answers, expected);
}

TEST_F(Dispatching, ASlowReadHoldsUpNeitherTheWorkerNorTheEngine) {
  invoke("setup_master");
  auto& turnstile = slow_reads.emplace();
  // Needs a thread of its own: run lazily, the command would not start until `get`, and the wait
  // below would not end.
  auto slow = std::async(std::launch::async, [&] { return invoke("test_slow_read"); });

  turnstile.reached.wait();
  // The first read is still held here, so this call would hang if it had to queue behind it.
  EXPECT_EQ(invoke("test_read"), 1);
  turnstile.released.count_down();
  EXPECT_EQ(slow.get(), 1);
}

TEST(EventBacklog, TellsTheWindowsOnceWhenTheyMissedEvents) {
  EventBacklog backlog;
  for (std::size_t index = 0; index < EventBacklog::capacity + 2; ++index) {
    EXPECT_EQ(backlog.add(std::to_string(index)), index == 0);
  }
  // Events 0 and 1 fell out, so a single notice stands in front of the newest `capacity` events,
  // which begin at "2".
  const auto late = backlog.take_all();
  ASSERT_EQ(late.size(), EventBacklog::capacity + 1);
  EXPECT_EQ(late[0], R"({"event":"tessaron://event","payload":null})");
  EXPECT_EQ(late[1], "2");

  EXPECT_TRUE(backlog.add("next"));
  EXPECT_THAT(backlog.take_all(), ElementsAre("next"));
}

}  // namespace
}  // namespace tessaron::app
