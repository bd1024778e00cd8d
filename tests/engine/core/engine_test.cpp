/*
 * Exercises the engine's write path: commands enter from one or many threads, are committed in
 * groups, get consecutive sequence numbers and reach subscribers afterwards. Three test commands
 * stand in for real ones: one writes as many events as asked, one throws halfway, and one blocks
 * its group until a flag is set. Faults are injected with SQLite triggers or rows written behind
 * the engine, after which the tests check that rows, numbers, published events and answers still
 * agree. The last tests cover who may send which command and that no type is registered twice.
 */
#include "support/engine/engine_test.h"

#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "base/assert.h"
#include "base/scope_exit.h"
#include "engine/admin/catalog.h"
#include "engine/admin/pins.h"
#include "engine/admin/settings.h"
#include "engine/admin/staff.h"
#include "engine/core/venue_database.h"
#include "model/reference.h"
#include "projection/projector.h"

namespace tessaron::test {
namespace {

using engine::Caller;
using engine::Context;
using engine::Drafts;
using engine::no_order;

// Strict, so an unknown field is refused. `extra` accepts any JSON and never reaches an event,
// which leaves tests free to vary a payload without changing what is logged.
struct CountPayload {
  static constexpr std::string_view type = "test.count";
  RECORD(CountPayload, strict);
  FIELD(i64, to);
  FIELD(json::Value, extra, defaulted);
};

// Event n carries count n, so a trigger that matches one payload picks out an exact position: 3
// writes counts 1, 2 and 3. With 0 the command is accepted and logs nothing.
Result<Drafts> count(const Context&, const Command& command) {
  const auto payload = TRY(engine::decode<CountPayload>(command));
  Drafts events;
  for (i64 n = 1; n <= payload.to; ++n)
    events.push_back(engine::draft(no_order, StaffUpdatedPayload{.count = n}));
  return events;
}

// Deletes first and throws afterwards, so there is a real change for the rollback to undo.
Result<Drafts> crash(const Context& context, const Command&) {
  return context.db.transaction([&]() -> Result<Drafts> {
    TRY(context.db.run("DELETE FROM staff"));
    throw std::logic_error("boom");
  });
}

// Shared by the test's thread and the one running the command, hence atomic. They outlive a test,
// so each one that uses them resets both before it starts.
std::atomic<bool> holding = false;
std::atomic<bool> hold_released = false;

/// Holds its group's commit until it is let go.
Result<Drafts> hold(const Context&, const Command&) {
  // Tells the test that the command is now inside the engine; whatever is sent after this has to
  // queue behind it.
  holding = true;
  while (!hold_released) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return Drafts{};
}

class Engine : public EngineTest {
 protected:
  Engine()
      : EngineTest({engine::route<CountPayload>(count), engine::route("test.crash", crash),
                    engine::route("test.hold", hold)}) {}

  /// Makes the append of every event with this payload fail.
  void break_log_at(std::string_view payload) {
    // A TEMP trigger exists only on the connection that created it, so it has to be made on the
    // one the engine writes with. The payload is compared as whole text and sits between single
    // quotes, so it must contain none itself.
    must(db().run_script(fmt::format(R"(
        CREATE TEMP TRIGGER broken BEFORE INSERT ON order_events WHEN NEW.payload = '{}'
        BEGIN SELECT RAISE(ABORT, 'disk full'); END)",
                                     payload)));
  }
};

TEST_F(Engine, AppendsACommandsEventsTogetherAndPublishesThemOnceTheyAreDurable) {
  std::vector<i64> visible_when_heard;
  // Counts through a reader connection, which sees only what has been committed, so the count
  // shows whether an event was announced too early.
  auto subscription = engine->events().subscribe([&](const Event&) {
    visible_when_heard.push_back(must(engine->readers().read(
        [](auto& db) { return db.template one<i64>("SELECT COUNT(*) FROM order_events"); })));
  });
  // A listener that throws must not fail the command or keep the event from the other listener.
  const auto broken_listener =
      engine->events().subscribe([](const Event&) { throw std::logic_error("boom"); });

  submit("test.count", R"({"to":2})");
  EXPECT_EQ(
      rows(
          "SELECT epoch, seq, type, v, order_id, actor_staff_id, device_id, business_date, payload, created_at "
          "FROM order_events"),
      "0|1|staff.updated|1|NULL|owner|master|2026-03-10|{\"count\":1}|2026-03-10T12:00:00.000Z\n"
      "0|2|staff.updated|1|NULL|owner|master|2026-03-10|{\"count\":2}|2026-03-10T12:00:00.000Z");

  subscription.reset();
  submit("test.count", R"({"to":1})");
  // Both events heard a count of 2: the whole command was committed before its first event went
  // out. The third event came after the subscription ended.
  EXPECT_THAT(visible_when_heard, testing::ElementsAre(2, 2));
}

TEST_F(Engine, ACommandIdRacedFromSeveralThreadsRunsOnce) {
  // Each command is built once and sent by all three threads under the same id, which makes 120
  // calls for 40 commands.
  std::vector<Command> commands;
  for (int n = 0; n < 40; ++n) commands.push_back(command("test.count", R"({"to":2})"));
  std::vector<i64> published;
  const auto subscription =
      engine->events().subscribe([&](const Event& event) { published.push_back(event.seq); });

  // Counts the answers not marked as duplicates; each command may have exactly one.
  std::atomic<int> first_runs = 0;
  const auto send_all = [&] {
    for (const auto& each : commands) first_runs += !must(engine->execute(each)).duplicate;
  };
  { std::jthread one(send_all), two(send_all), three(send_all); }

  EXPECT_EQ(first_runs, 40);
  // 40 commands of two events each. A highest number equal to the count means that no number was
  // skipped or used twice.
  EXPECT_EQ(rows("SELECT COUNT(*), MAX(seq) FROM order_events"), "80|80");
  EXPECT_EQ(published.size(), 80);
  EXPECT_TRUE(std::ranges::is_sorted(published));
}

TEST_F(Engine, CallersPiledUpBehindAGroupAreEachAnsweredThoughOneGroupCannotTakeThemAll) {
  // A group takes at most 64: what is left behind waits for a caller of its own to be woken to lead it.
  holding = hold_released = false;
  std::jthread holder([&] { must(engine->execute(command("test.hold", "{}"))); });
  while (!holding) std::this_thread::yield();
  std::atomic<int> answered = 0;
  {
    // Declared after the counter, in a scope of its own, so that all callers are joined before the
    // counter is read.
    std::vector<std::jthread> callers;
    for (int caller = 0; caller < 150; ++caller) {
      callers.emplace_back([&] {
        must(engine->execute(command("test.count", R"({"to":1})")));
        ++answered;
      });
    }
    // Long enough for most of them to be waiting when the held group ends.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Has to happen inside the scope: the callers are joined at its end and cannot finish while
    // the group is held.
    hold_released = true;
  }
  // With 64 to a group, 150 callers take at least three groups, so a caller that was never woken
  // would hang the test here.
  EXPECT_EQ(answered, 150);
  EXPECT_EQ(rows("SELECT COUNT(*), MAX(seq) FROM order_events"), "150|150");
}

TEST_F(Engine, CommandsCommittedTogetherStandOrFallWithTheirCommit) {
  // One command's append passes, but its transaction cannot commit: a deferred key checked only then.
  must(db().run_script(R"(
      CREATE TEMP TABLE parent (id INTEGER PRIMARY KEY);
      CREATE TEMP TABLE child (parent_id INTEGER REFERENCES parent (id) DEFERRABLE INITIALLY DEFERRED);
      CREATE TEMP TRIGGER uncommittable AFTER INSERT ON order_events WHEN NEW.payload = '{"count":3}'
      BEGIN INSERT INTO child VALUES (42); END)"));
  // This one fails while being appended, not at the commit, so only its own command should suffer.
  break_log_at(R"({"count":4})");
  std::vector<i64> published;
  const auto subscription =
      engine->events().subscribe([&](const Event& event) { published.push_back(event.seq); });

  // Guards the answers only. It is taken after the command has run, so the threads still meet
  // inside the engine.
  std::mutex answers_mutex;
  std::map<std::string, std::string> answers;
  const auto send = [&](int thread) {
    for (int n = 0; n < 30; ++n) {
      // Every tenth command can be appended but not committed, and every tenth from the fifth fails alone.
      const auto to = n % 10 == 0 ? 3 : n % 10 == 5 ? 4 : 1;
      const auto sent = command("test.count", fmt::format(R"({{"to":{},"extra":{}}})", to, thread));
      const auto outcome = engine->execute(sent);
      const std::lock_guard lock(answers_mutex);
      answers[sent.command_id] = outcome ? "done" : outcome.error().describe();
    }
  };
  {
    std::vector<std::jthread> threads;
    for (int thread = 0; thread < 8; ++thread) threads.emplace_back(send, thread);
  }

  std::map<std::string, int> kinds;
  // Whatever the caller was told has to match the log: events for "done", none for a failure.
  for (const auto& [id, answer] : answers) {
    ++kinds[answer];
    EXPECT_EQ(rows("SELECT COUNT(*) > 0 FROM order_events WHERE command_id = ?1", id),
              answer == "done" ? "1" : "0")
        << answer;
  }
  // A command that fails alone does so with its own failure, unless its group fails after it.
  const auto alone = kinds["storage: disk full"];
  const auto with_commit = kinds["storage: FOREIGN KEY constraint failed"];
  // Only a lower bound, because a command that failed alone is answered with its group's failure
  // if the commit fails as well.
  EXPECT_GE(alone, 1);
  // 8 threads send 3 uncommittable commands each. Others may share their group and fail with them,
  // so there can be more than 24.
  EXPECT_GE(with_commit, 24);
  EXPECT_EQ(kinds["done"] + alone + with_commit, 240) << "nothing fails otherwise";
  // Numbers given out in a group that fell are used again, so the log has no gaps.
  EXPECT_EQ(rows("SELECT COUNT(*) = MAX(seq) FROM order_events"), "1");
  EXPECT_EQ(std::ssize(published), std::stoll(rows("SELECT COUNT(*) FROM order_events")));
  EXPECT_TRUE(std::ranges::is_sorted(published));
  // The next number follows the published events, so the engine's own counter was wound back along
  // with the database.
  EXPECT_EQ(submit("test.count", R"({"to":1})")[0].seq, std::ssize(published) + 1);
}

TEST_F(Engine, AWriteKeptForLaterWaitsForNoneAndGoesWithTheNextCommands) {
  // Temporary, so it exists only on this connection; the kept writes have to run on the same one
  // to find it.
  must(db().run_script("CREATE TEMP TABLE seen (device TEXT)"));
  const auto seen = [](std::string device) {
    return [device](db::Connection& db) { return db.run("INSERT INTO seen VALUES (?1)", device); };
  };
  holding = hold_released = false;
  std::jthread holder([&] { must(engine->execute(command("test.hold", "{}"))); });
  while (!holding) std::this_thread::yield();
  // Queues up behind the held command, so that there is a next group for the kept writes to go
  // with.
  std::jthread waiter([&] { submit("test.count", R"({"to":1})"); });
  // The engine is held all this while: none of these may wait for it.
  engine->write_soon("a", seen("replaced"));
  engine->write_soon("a", seen("a"));
  engine->write_soon("nowhere", [](db::Connection& db) { return db.run("INSERT INTO nowhere VALUES (1)"); });
  // Inserts before it throws, so its row has to be undone without touching the writes next to it.
  engine->write_soon("thrown", [](db::Connection& db) -> Result<> {
    TRY(db.run("INSERT INTO seen VALUES ('thrown')"));
    throw std::logic_error("boom");
  });
  engine->write_soon("b", seen("b"));
  // Must come before the joins, because neither thread can finish while the flag is unset.
  hold_released = true;
  holder.join();
  waiter.join();

  // One that fails, or throws, is lost alone; a later one under the same key took the earlier one's place.
  EXPECT_EQ(rows("SELECT group_concat(device) FROM (SELECT device FROM seen ORDER BY device)"), "a,b");
  // The one event is the waiting command's; kept writes add nothing to the log.
  EXPECT_EQ(rows("SELECT COUNT(*) FROM order_events"), "1");
}

TEST_F(Engine, AWriteKeptForLaterIsWrittenWithoutCommandsAndWhenTheEngineCloses) {
  // An ordinary table this time, since a temporary one would not survive the restart below.
  must(db().run_script("CREATE TABLE seen (device TEXT PRIMARY KEY)"));
  const auto seen = [](std::string device) {
    return [device](db::Connection& db) { return db.run("INSERT INTO seen VALUES (?1)", device); };
  };
  const auto written = [&] {
    std::string devices;
    must(engine->read_latest([&](db::Connection& db) -> Result<> {
      devices = rows_of(db, "SELECT group_concat(device) FROM (SELECT device FROM seen ORDER BY device)");
      return {};
    }));
    return devices;
  };
  engine->write_soon("a", seen("a"));
  // Checks every 20 ms for at most 10 s. It uses real time because the write happens in the
  // background, where moving the test's clock would not show when it is done.
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
       written() != "a" && std::chrono::steady_clock::now() < until;)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(written(), "a") << "written with no command to carry it";
  // 2 is SQLite's FULL, so a lower setting used for a kept write must not linger on the
  // connection.
  EXPECT_EQ(rows("PRAGMA synchronous"), "2") << "commands must be durable again after it";

  // Closed straight away, so closing itself has to write what is still waiting.
  engine->write_soon("b", seen("b"));
  restart();
  EXPECT_EQ(written(), "a,b");
}

TEST_F(Engine, ACommandResentAfterARestartOrAPromotionAnswersItsFirstEvents) {
  const auto sent = command("test.count", R"({"to":2})");
  const auto first = must(engine->execute(sent));
  // Remembered to show that a restart keeps the device's identity and does not register a second
  // master.
  const auto identity = engine->master_device_id();

  restart();
  // The restarted engine has no memory of the command, so it must recognise the id from what was
  // stored.
  EXPECT_TRUE(must(engine->execute(sent)).duplicate);
  // Continues after the two events of the first command; the resent one used up no numbers.
  EXPECT_EQ(submit("test.count", R"({"to":1})")[0].seq, 3);
  EXPECT_EQ(rows("SELECT id, name, role FROM device_registry"), identity + "|Master|master");

  // Stored directly and picked up when the engine reopens, which imitates a promotion.
  must(db::write_sync_state(db(), db::SyncKey::venue_epoch, "4"));
  restart();
  // The answer holds the original events, still numbered in the old epoch.
  EXPECT_EQ(json::to_text(must(engine->execute(sent)).events), json::to_text(first.events));
  submit("test.count", R"({"to":1})");
  // A new epoch counts from 1 again, so a position is only unique as a pair of epoch and sequence.
  EXPECT_EQ(engine->head(), (engine::LogPosition{4, 1}));
}

TEST_F(Engine, AVenueWhoseEpochDoesNotReadStaysShut) {
  // Starts with a digit on purpose: reading just the leading 4 would open the venue under an epoch
  // nobody stored.
  must(db::write_sync_state(db(), db::SyncKey::venue_epoch, "4x"));
  // The fixture's engine has to let go of the database before the same file is opened again.
  engine.reset();
  const auto opened = engine::Engine::open(folder / "tessaron.db", clock);
  ASSERT_FALSE(opened);
  EXPECT_EQ(opened.error().message, "the venue's epoch is stored as '4x', which is no number");
}

TEST_F(Engine, AFaultLeavesNothingBehindAndTheNextCommandWorks) {
  // An exception in a handler becomes an answer to the caller and does not escape from the engine.
  EXPECT_EQ(refusal("test.crash"), "internal: the command could not be processed: boom");
  EXPECT_EQ(rows("SELECT COUNT(*) FROM staff"), "3");

  // Event 1 is appended before event 2 fails. That the next command gets number 1 shows that both
  // the row and the number were given back.
  break_log_at(R"({"count":2})");
  EXPECT_EQ(refusal("test.count", R"({"to":3})"), "storage: disk full");
  EXPECT_EQ(submit("test.count", R"({"to":1})")[0].seq, 1);
}

TEST_F(Engine, AnEventWrittenBehindItsBackStopsATestAndIsRefusedAtAVenue) {
  submit("test.count", R"({"to":1})");
  // Takes number 2 while the engine still believes that 1 is the last one.
  tamper(R"(INSERT INTO order_events VALUES (0, 2, 'stray', 'c', '2026-03-10', 'staff.updated', 1, NULL,
                                            'owner', 'master', '{"count":9}', 'now'))");

  // Runs the dying statement in a freshly started process, because forking one that already has
  // threads could hang.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Only the child process dies; the test goes on with its own engine and the stray row still in
  // place.
  EXPECT_DEATH(
      (void)attempt("test.count", R"({"to":1})"),
      "broken invariant: an event's sequence follows the last \\(src/engine/core/engine.cpp:[0-9]+\\)");

  // A release build says so in the log, and the place that is taken refuses the event as it always has.
  on_broken_invariant(OnBrokenInvariant::Log);
  // Restores the stopping behaviour however the test ends, so that later tests do not run with the
  // lenient one.
  const ScopeExit stop_again([] { on_broken_invariant(OnBrokenInvariant::Stop); });
  testing::internal::CaptureStderr();
  EXPECT_THAT(refusal("test.count", R"({"to":1})"), testing::HasSubstr("UNIQUE constraint failed"));
  EXPECT_THAT(testing::internal::GetCapturedStderr(),
              testing::HasSubstr("broken invariant: an event's sequence follows the last"));
  // The stray row keeps its place and nothing of the refused command was added.
  EXPECT_EQ(rows("SELECT seq, event_id FROM order_events WHERE seq > 1"), "2|stray");
}

TEST_F(Engine, AChangeLeftByAFaultIsRolledBackAndOwnedUpToOnce) {
  const auto taken_over = "the engine lock's last holder was left by an exception";
  testing::internal::CaptureStderr();
  // Unlike a command, a change passes the exception on to its caller, and leaves the deletion
  // uncommitted for the next holder of the lock to undo.
  EXPECT_THROW((void)engine->change(engine::system_actor,
                                    [](db::Connection& db) -> Result<Drafts> {
                                      must(db.run("DELETE FROM staff"));
                                      throw std::logic_error("boom");
                                    }),
               std::logic_error);
  must(engine::write_venue_config_as_system(*engine, {{"venue.name", "Roma"}}));
  // The first call already took over and tidied up, so this one has nothing to report.
  must(engine::write_venue_config_as_system(*engine, {{"venue.name", "Nino"}}));
  const auto logged = testing::internal::GetCapturedStderr();
  EXPECT_THAT(logged, testing::HasSubstr(taken_over));
  // The first and the last occurrence being the same means that the message was logged once.
  EXPECT_EQ(logged.find(taken_over), logged.rfind(taken_over));
  EXPECT_EQ(rows("SELECT COUNT(*) FROM staff"), "3");
  EXPECT_EQ(rows("SELECT payload FROM order_events"),
            "{\"keys\":[\"venue.name\"]}\n{\"keys\":[\"venue.name\"]}");

  // A command's own fault is answered, and leaves the lock as it found it.
  EXPECT_THAT(refusal("test.crash"), testing::HasSubstr("boom"));
  // Starts a new capture, so only what the command after the crash logs is examined.
  testing::internal::CaptureStderr();
  submit("test.count", R"({"to":1})");
  EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::Not(testing::HasSubstr(taken_over)));
}

TEST_F(Engine, NothingOutsideTheLogChangesWithoutItsEvent) {
  // Called on the spot, so the snapshot is taken before the trigger and the changes below.
  const auto before = [&] {
    return rows("SELECT * FROM staff") + rows("SELECT * FROM venue_config") +
           rows("SELECT * FROM catalog_cache");
  }();
  must(db().run_script(R"(
      CREATE TEMP TRIGGER broken BEFORE INSERT ON order_events BEGIN SELECT RAISE(ABORT, 'disk full'); END)"));
  // Each change runs while its row of the table is being built, in the order listed, so all have
  // been tried before the first is judged.
  const std::pair<std::string_view, std::string> changes[] = {
      {"a setting", refusal_of(engine::write_venue_config_as_system(*engine, {{"venue.name", "Roma"}}))},
      {"a new person", refusal_of(engine::insert_staff_member(*engine, "Nino", "waiter", "owner"))},
      {"an edit", refusal_of(engine::update_staff_member(*engine, "waiter", {.active = false}, "owner"))},
      {"a cleared PIN", refusal_of(engine::clear_staff_pin(*engine, "waiter"))},
      {"a roster", refusal_of(engine::apply_synced_staff(*engine, {{"a", "Ana", "waiter"}}))},
      {"a menu", refusal_of(engine::store_catalog_cache(*engine, "roma", "1", R"({"brands":[]})"))},
      {"a maintenance code", refusal_of(engine::store_kiosk_maintenance_code(*engine, "owner", "24681357"))},
  };
  for (const auto& [what, outcome] : changes) EXPECT_EQ(outcome, "storage: disk full") << what;
  // Joined in the same order as the snapshot, so a difference in any of the three tables shows up.
  EXPECT_EQ(
      rows("SELECT * FROM staff") + rows("SELECT * FROM venue_config") + rows("SELECT * FROM catalog_cache"),
      before);
}

TEST_F(Engine, RefusesWhatItCannotRead) {
  // Type names are case-sensitive.
  EXPECT_EQ(refusal("test.Count"), "NOT_FOUND: unknown command type: test.Count");
  EXPECT_EQ(refusal("test.count"), "INVARIANT: invalid test.count payload: missing field `to`");

  // 4000 characters but 8000 bytes in UTF-8; being accepted shows that the limit counts
  // characters.
  std::string longest;
  for (int n = 0; n < 4000; ++n) longest += "é";
  const auto with = [&](json::Value extra) {
    return refusal("test.count", json::Object{{"to", 0}, {"extra", extra}});
  };
  const auto too_long = longest + "x";
  EXPECT_EQ(with(longest), "(accepted)");
  EXPECT_EQ(with(too_long), "INVARIANT: test.count: `extra` is over 4000 characters");
  // An array element has no name of its own and is reported as `value`.
  EXPECT_EQ(with(json::Array{1, too_long}), "INVARIANT: test.count: `value` is over 4000 characters");
  // Both are too long; "Zone" is named because capitals sort before small letters, whichever was
  // written first.
  EXPECT_EQ(with(json::Object{{"apple", too_long}, {"Zone", too_long}}),
            "INVARIANT: test.count: `Zone` is over 4000 characters");
  // The guard measures values only, and before anything is read.
  EXPECT_EQ(refusal("test.count", json::Object{{"note", too_long}}),
            "INVARIANT: test.count: `note` is over 4000 characters");
  // The overlong text is a key here, so it passes the length check and fails later as an unknown
  // field.
  EXPECT_EQ(
      refusal("test.count", json::Object{{"to", 0}, {too_long, 1}}),
      "INVARIANT: invalid test.count payload: unknown field `" + too_long + "`, expected `to` or `extra`");
  EXPECT_EQ(refusal("test.count", json::Value()),
            "INVARIANT: invalid test.count payload: invalid type: null, expected struct CountPayload");
  // An array is read as the fields in order, so three elements are one too many for the two
  // fields.
  EXPECT_EQ(refusal("test.count", "[1,null,2]"),
            "INVARIANT: invalid test.count payload: invalid length 3, "
            "expected fewer elements in array");
}

TEST_F(Engine, EachActorAndDeviceIssuesOnlyItsOwnCommands) {
  // An empty role means that the command comes without a device. Outcomes are compared as
  // beginnings, so a long refusal may be cut short here.
  const struct {
    std::string actor, role, type, outcome;
  } cases[] = {
      {"kds", "", "ticket.bump", "(accepted)"},
      {"kds", "kds", "external_order.request_decision", "(accepted)"},
      {"kds", "kds", "external_order.pick_claim", "FORBIDDEN: the kds actor may only act on tickets"},
      {"kiosk", "", "order.open", "FORBIDDEN: the kiosk actor is stamped by the master"},
      {"kiosk", "terminal", "order.open", "FORBIDDEN: the kiosk actor is stamped by the master"},
      {"system", "", "order.open", "FORBIDDEN: the system actor issues no commands"},
      {"intake-bridge", "", "tender.apply", "(accepted)"},
      {"intake-bridge", "", "order.void", "FORBIDDEN: the intake actor"},
      {"intake-bridge", "terminal", "tender.apply", "FORBIDDEN: the intake actor"},
      {"owner", "", "external_order.accept", "(accepted)"},
      {"owner", "terminal", "external_order.accept", "FORBIDDEN: only the master intake service"},
      {"owner", "kds", "external_order.pick_claim", "(accepted)"},
      {"owner", "kds", "order.open",
       "FORBIDDEN: a kitchen device may act on tickets and platform offers only"},
      {"owner", "agent", "order.open", "FORBIDDEN: an assistant may read"},
      {"owner", "display", "order.open", "FORBIDDEN: display devices are read-only"},
      {"owner", "kiosk", "tender.apply", "FORBIDDEN: paying at the kiosk is not available here"},
      {"owner", "kiosk", "item.comp", "FORBIDDEN: a kiosk may open, fill, send and void its own order"},
      {"owner", "unheard of", "order.open", "FORBIDDEN: this device is no longer paired"},
      // A type that no route handles passes as its family does, to be refused as unknown.
      {"kds", "", "ticket.nope", "(accepted)"},
      {"kds", "kds", "ticket.nope", "(accepted)"},
      {"owner", "kds", "external_order.nope", "(accepted)"},
      {"intake-bridge", "", "external_order.nope", "(accepted)"},
      {"kds", "kds", "external_order.nope", "FORBIDDEN: the kds actor may only act on tickets"},
      {"intake-bridge", "", "order.nope", "FORBIDDEN: the intake actor"},
      {"owner", "kds", "order.nope", "FORBIDDEN: a kitchen device may act on tickets"},
      {"owner", "kiosk", "ticket.nope", "FORBIDDEN: a kiosk may open, fill, send and void its own order"},
  };
  for (const auto& [actor, role, type, outcome] : cases) {
    act_as(actor);
    // A role name that is not known still makes a caller, which is refused as no longer paired and
    // not mistaken for the master.
    const auto caller = role.empty() ? std::nullopt : std::optional(Caller{"device", device_role(role)});
    EXPECT_THAT(refusal_of(engine::pass_gate(command(type), caller)), testing::StartsWith(outcome))
        << actor << " on " << role << ": " << type;
  }
}

TEST_F(Engine, AnUnknownTicketCommandFromTheKitchenIsUnknownRatherThanForbidden) {
  act_as("kds");
  // The answer is the same with no device and with a kitchen device.
  for (const auto& caller : {std::optional<Caller>(), std::optional(Caller{"pass", DeviceRole::Kds})}) {
    EXPECT_EQ(refusal_of(engine->execute(command("ticket.nope"), caller)),
              "NOT_FOUND: unknown command type: ticket.nope");
  }
  act_as("owner");
  EXPECT_EQ(refusal_of(engine->execute(command("external_order.nope"), Caller{"pass", DeviceRole::Kds})),
            "NOT_FOUND: unknown command type: external_order.nope");
  // Not one of the refused commands left an event behind.
  EXPECT_EQ(rows("SELECT COUNT(*) FROM order_events"), "0");
}

TEST_F(Engine, ADeviceCannotSpeakAsAnother) {
  must(engine->execute(command("test.count", R"({"to":1})"), Caller{"bar", DeviceRole::Terminal}));
  // The event names the caller's device, not the "master" recorded for commands sent without one.
  EXPECT_EQ(rows("SELECT actor_staff_id, device_id FROM order_events"), "owner|bar");

  // The gate replaces the actor too: the command was the owner's, but from a kiosk it goes on as
  // "kiosk".
  const auto from_kiosk = must(engine::pass_gate(command("order.open"), Caller{"door", DeviceRole::Kiosk}));
  EXPECT_EQ(from_kiosk.staff_id + "|" + from_kiosk.device_id, "kiosk|door");
}

TEST(Tables, NoTypeIsListedTwice) {
  std::set<std::string_view> seen;
  // `insert` reports false for a type already seen, and the type is printed so that the repeated
  // entry can be found.
  for (const auto& route : engine::all_routes()) EXPECT_TRUE(seen.insert(route.type).second) << route.type;
  // Emptied in between, since a command and a projector may share a type; only repeats within one
  // table are wrong.
  seen.clear();
  for (const auto& row : projection::all_projectors()) EXPECT_TRUE(seen.insert(row.type).second) << row.type;
}

}  // namespace
}  // namespace tessaron::test
