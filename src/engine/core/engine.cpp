#include "engine/core/engine.h"

#include <fmt/format.h>

#include <exception>
#include <utility>

#include "base/assert.h"
#include "base/ids.h"
#include "base/scope_exit.h"
#include "config/reference_tables.h"
#include "db/sync_state.h"
#include "engine/core/venue_database.h"
#include "engine/kiosk/kiosk_rules.h"
#include "model/device_role.h"
#include "projection/event_log.h"
#include "projection/order_tally.h"
#include "projection/read_model.h"
#include "queries/business_date.h"

namespace tessaron::engine {
namespace {

constexpr i32 payload_version = 1;

/// The last seq of an epoch in the file, 0 before its first event. One step down the log's key.
Result<i64> last_stored_seq(db::Connection& db, i64 epoch) {
  const auto seq =
      TRY(db.maybe<i64>("SELECT seq FROM order_events WHERE epoch = ?1 ORDER BY seq DESC LIMIT 1", epoch));
  return seq.value_or(0);
}

Result<LogPosition> read_log_head(db::Connection& db) {
  const auto epoch = TRY(read_venue_epoch(db));
  return LogPosition{epoch, TRY(last_stored_seq(db, epoch))};
}

/// Minted the first time that a file is opened as a master's.
Result<std::string> master_identity(db::Connection& db) {
  return db.transaction([&]() -> Result<std::string> {
    if (const auto known = TRY(db::read_sync_state(db, db::SyncKey::master_device_id))) return *known;
    const auto id = new_id();
    TRY(db::write_sync_state(db, db::SyncKey::master_device_id, id));
    TRY(db.insert_if_new(config::reference_table::device_registry,
                         {.id = id,
                          .name = "Master",
                          .role = std::string(json::wire_name(DeviceRole::Master)),
                          .active = true}));
    return id;
  });
}

/// The most commands that one transaction commits together.
constexpr std::size_t max_group_commands = 64;

/// A handler that throws has a bug. Its command fails here, at the boundary, and the till goes on.
Failure report_fault(const Command& command, std::string_view fault) {
  log::error("a fault in {} {} was contained, and the command failed: {}", command.type, command.command_id,
             fault);
  return internal_error("the command could not be processed: {}", fault);
}

}  // namespace

Result<std::shared_ptr<Engine>> Engine::open(const std::filesystem::path& file, const Clock& clock,
                                             const Routes& routes, Tallying tallying) {
  auto db = TRY(open_venue_database(file));
  std::shared_ptr<Engine> engine(new Engine(file, std::move(db), clock, routes));
  engine->head_ = TRY(read_log_head(engine->db_));
  engine->master_device_id_ = TRY(master_identity(engine->db_));
  if (tallying == Tallying::Beside)
    engine->filling_ = std::thread([engine = engine.get()] { engine->fill_tallies_loop(); });
  return engine;
}

Engine::Engine(const std::filesystem::path& file, db::Connection db, const Clock& clock, const Routes& routes)
    : clock_(clock), db_(std::move(db)), readers_(file) {
  for (const auto& route : routes) routes_.emplace(route.type, route);
}

Engine::Lock::Lock(Engine& engine)
    : engine_(engine), held_(engine.mutex_), exceptions_at_entry_(std::uncaught_exceptions()) {
  engine_.locks_taken_.fetch_add(1, std::memory_order_relaxed);
  if (std::exchange(engine_.abandoned_, false)) {
    log::error(
        "the engine lock's last holder was left by an exception; its work was rolled back and the connection "
        "is sound");
  }
}

Engine::Lock::~Lock() {
  if (std::uncaught_exceptions() > exceptions_at_entry_) engine_.abandoned_ = true;
}

Result<Execution> Engine::execute(Command command, const std::optional<Caller>& caller) {
  // A type without a route is refused as unknown, once it has passed as what its family's commands are.
  const auto route = routes_.find(command.type);
  const auto senders = route == routes_.end() ? unrouted_senders(command.type) : route->second.senders;
  const auto admitted = TRY(pass_gate(std::move(command), caller, senders));

  Pending mine{.command = admitted};
  std::unique_lock waiting(waiting_mutex_);
  waiting_.push_back(&mine);
  while (!mine.answered) {
    if (committing_ || mine.taken) {
      mine.wake.wait(waiting);
      continue;
    }
    // Whoever finds nobody committing commits what waits, its own command among it.
    committing_ = true;
    const auto take = std::min(waiting_.size(), max_group_commands);
    const std::vector<Pending*> group(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(take));
    waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(take));
    for (auto* pending : group) pending->taken = true;
    waiting.unlock();
    {
      bool handed_on = false;
      const auto hand_on = [&] {
        if (std::exchange(handed_on, true)) return;
        const std::lock_guard lock(waiting_mutex_);
        committing_ = false;
        // The oldest that waits leads the next group; the others sleep on, rather than every caller waking
        // to find that it has nothing to do, as many of them as there are devices selling, twice a group.
        if (!waiting_.empty()) waiting_.front()->wake.notify_one();
      };
      const ScopeExit answer([&] {
        hand_on();
        waiting.lock();
        for (auto* pending : group) {
          pending->answered = true;
          // Under the lock: once it sees its answer, the caller goes, and its `wake` with it.
          pending->wake.notify_one();
        }
      });
      auto committed = commit_group(group);
      // The next group commits while this one's events are handed to the listeners.
      hand_on();
      if (!committed.events().empty()) want_tallies();
      events_.publish_all(committed.events());
    }
  }
  if (!mine.outcome) return internal_error("the command could not be processed");
  return *std::move(mine.outcome);
}

void Engine::write_soon(std::string key, std::function<Result<>(db::Connection&)> work) {
  const std::lock_guard lock(kept_mutex_);
  if (closing_) return;
  kept_.insert_or_assign(std::move(key), std::move(work));
  if (!writing_soon_.joinable()) writing_soon_ = std::thread([this] { write_soon_loop(); });
  kept_changed_.notify_one();
}

// What is kept waits in memory for up to a second before it is written, and is then written without a sync:
// a crash or a power cut loses at most the last second of it, never a command.
void Engine::write_soon_loop() {
  std::unique_lock waiting(kept_mutex_);
  while (!closing_) {
    kept_changed_.wait(waiting, [&] { return closing_ || !kept_.empty(); });
    // Whatever else comes within the second is written with it, unless commands take it along first.
    kept_changed_.wait_for(waiting, std::chrono::seconds(1), [&] { return closing_; });
    if (closing_ || kept_.empty()) continue;
    waiting.unlock();
    {
      const auto held = lock();
      write_kept(take_kept());
    }
    waiting.lock();
  }
}

Engine::Writes Engine::take_kept() {
  const std::lock_guard guard(kept_mutex_);
  return std::exchange(kept_, {});
}

void Engine::want_tallies() {
  const std::lock_guard guard(kept_mutex_);
  tallies_wanted_ = true;
  tallies_changed_.notify_one();
}

// A turn of the lock at a time, added together: the orders that a few commands left, or a part of the tallies
// of as many business dates of a fill as fit in a few milliseconds. A command that comes meanwhile waits for
// the rest of the turn. After a turn of a fill, the longer, the next waits for a moment in which nobody else
// has taken the lock, so that the commands and reads of a sale go one after another rather than each behind a
// turn of its own; the orders' turns, short, keep up with many tills at once. A turn commits without a sync
// of its own: the next command's sync takes it to the disk, and a turn lost to a power cut leaves its orders
// waiting and the tallies as they were.
void Engine::fill_tallies_loop() {
  using namespace std::chrono_literals;
  static constexpr std::size_t orders_a_turn = 32;
  // What a turn of a fill aims to take, about as long as a command may wait for it: the items' tally of its
  // dates, the largest of a date's. A turn takes a date at least, and a date of a busy venue alone takes
  // longer.
  static constexpr std::chrono::microseconds turn_aim = 8ms;
  // How long nobody else must have taken the lock before a turn, once somebody has since the last, and how
  // long a turn waits for that at most, so that a fill still goes on beside a venue that never rests.
  static constexpr auto quiet = 6ms;
  static constexpr auto waiting_at_most = 100ms;
  std::size_t dates_a_turn = 1;
  // How often the lock had been taken when the last turn took it, and whether that turn filled dates.
  std::uint64_t at_last_turn = 0;
  bool filled = false;
  // What a stop left waiting comes first.
  bool more = true;
  // Whether a fill may be under way: the first turn finds out.
  bool fill_under_way = true;
  for (;;) {
    // The lines that the next items' part of a fill reads are read first beside the writer, and the turn
    // then finds them in memory: in a file larger than the memory the machine keeps for files, some two
    // fifths of that part went into waiting for the disk under the lock. Before the wait for a quiet
    // moment, so that the commands that came meanwhile go first. It only warms the pages: what fails here
    // the turn finds again.
    if (more && fill_under_way)
      (void)readers_.read([&](db::Connection& reader) {
        return projection::read_ahead_of_the_next_part(reader, dates_a_turn);
      });
    {
      // Between two turns the commands that wait go first; with nothing left, until a command may have left
      // some.
      std::unique_lock waiting(kept_mutex_);
      if (more && !filled) {
        if (tallies_changed_.wait_for(waiting, 2ms, [&] { return closing_; })) return;
      } else if (more) {
        if (tallies_changed_.wait_for(waiting, 1ms, [&] { return closing_; })) return;
        // While nobody else comes, one turn follows another.
        const auto until = std::chrono::steady_clock::now() + waiting_at_most;
        for (auto seen = at_last_turn; locks_taken_.load(std::memory_order_relaxed) != seen;) {
          seen = locks_taken_.load(std::memory_order_relaxed);
          if (tallies_changed_.wait_for(waiting, quiet, [&] { return closing_; })) return;
          if (std::chrono::steady_clock::now() >= until) break;
        }
      } else {
        tallies_changed_.wait(waiting, [&] { return closing_ || tallies_wanted_; });
        if (closing_) return;
        // Whatever else is left within the next moments is added with it.
        if (tallies_changed_.wait_for(waiting, 25ms, [&] { return closing_; })) return;
      }
      tallies_wanted_ = false;
    }
    // Asked beside the writer, so that a command that left nothing waits for no turn.
    const auto waiting = readers_.read([](db::Connection& reader) {
      return reader.exists("SELECT 1 FROM orders_to_tally UNION ALL SELECT 1 FROM tally_fills");
    });
    if (waiting && !*waiting) {
      more = false;
      continue;
    }
    const auto held = lock();
    at_last_turn = locks_taken_.load(std::memory_order_relaxed);
    filled = false;
    const auto turn = [&]() -> Result<bool> {
      // Inside a transaction that a caller left open across commands, as a bulk load does, the turn is a
      // part of it, committed with it.
      const auto synchronous = db_.in_transaction() ? 0 : TRY(db_.one<i64>("PRAGMA synchronous"));
      if (synchronous > 1) TRY(db_.run_script("PRAGMA synchronous = NORMAL"));
      const ScopeExit durable_again([&] {
        if (synchronous > 1) (void)db_.run_script(fmt::format("PRAGMA synchronous = {}", synchronous));
      });
      if (TRY(db_.transaction([&] { return projection::fold_orders(db_, orders_a_turn); }))) return true;
      filled = true;
      const auto began = std::chrono::steady_clock::now();
      const auto filling =
          TRY(db_.transaction([&] { return projection::fill_part_of_the_tallies(db_, dates_a_turn); }));
      fill_under_way = filling.more;
      // The items' tally, the largest part of a date, sets how many dates the next ones take.
      if (filling.began)
        dates_a_turn = projection::dates_for_the_next_turn(
            dates_a_turn,
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began),
            turn_aim);
      return filling.more;
    }();
    if (!turn) {
      log::warn("the tallies could not be kept, and the reports read the orders they lack: {}",
                turn.error().describe());
      return;
    }
    more = *turn;
  }
}

void Engine::write_kept(Writes kept) {
  if (kept.empty()) return;
  const auto written = [&]() -> Result<> {
    TRY(db_.run_script("PRAGMA synchronous = NORMAL"));
    const ScopeExit durable_again([&] { (void)db_.run_script("PRAGMA synchronous = FULL"); });
    return db_.transaction([&] { return write_each(kept); });
  }();
  if (!written) log::warn("{} writes kept for later were lost: {}", kept.size(), written.error().describe());
}

Result<> Engine::write_each(const Writes& kept) {
  for (const auto& [key, work] : kept) {
    const auto written = write_beside(work);
    if (!written) log::warn("a write of {} was lost: {}", key, written.error().describe());
    if (!db_.in_transaction()) return internal_error("the transaction was rolled back by a write of {}", key);
  }
  return {};
}

Engine::~Engine() {
  {
    const std::lock_guard lock(kept_mutex_);
    closing_ = true;
    kept_changed_.notify_all();
    tallies_changed_.notify_all();
  }
  if (writing_soon_.joinable()) writing_soon_.join();
  if (filling_.joinable()) filling_.join();
  const auto held = lock();
  write_kept(take_kept());
}

Engine::Committed Engine::commit_group(const std::vector<Pending*>& group) {
  const auto held = lock();
  const auto before = head_;
  // Should the transaction be left by an exception, it was rolled back, and the head is the file's again.
  bool settled = false;
  const ScopeExit unsettled([&] {
    if (!settled) head_ = before;
  });
  auto kept = take_kept();
  auto committed = db_.transaction([&]() -> Result<> {
    for (auto* pending : group) {
      pending->outcome = run_in_group(pending->command);
      // After some errors SQLite has rolled the whole transaction back: what came before is lost too.
      if (!db_.in_transaction())
        return internal_error("the transaction was rolled back by {}", pending->command.type);
    }
    return write_each(kept);
  });
  settled = committed.has_value();
  // Taken before the engine is let go, so that groups publish in the order that they committed.
  Committed outcome{.publishing = std::unique_lock(publishing_)};
  if (!committed) {
    for (auto* pending : group) pending->outcome = Failure(committed.error());
    // Kept for the next transaction, unless a later write has taken their place meanwhile.
    const std::lock_guard guard(kept_mutex_);
    for (auto& [key, work] : kept) kept_.try_emplace(key, std::move(work));
    return outcome;
  }
  for (auto* pending : group) {
    if (!*pending->outcome || pending->outcome->value().duplicate) continue;
    const auto& events = pending->outcome->value().events;
    if (events.empty()) continue;
    if (outcome.alone.empty() && outcome.gathered.empty()) {
      outcome.alone = events;
      continue;
    }
    if (outcome.gathered.empty()) outcome.gathered.assign(outcome.alone.begin(), outcome.alone.end());
    outcome.gathered.insert(outcome.gathered.end(), events.begin(), events.end());
  }
  return outcome;
}

Result<> Engine::write_beside(const std::function<Result<>(db::Connection&)>& work) {
  // Whatever it began, unwinding has rolled back.
  try {
    return db_.transaction([&] { return work(db_); });
  } catch (const std::exception& fault) {
    return internal_error("{}", fault.what());
  } catch (...) {
    return internal_error("an exception of no known type");
  }
}

Result<Execution> Engine::run_in_group(const Command& command) {
  // A bug in one handler must not stop the till. Unwinding has rolled back whatever it began.
  try {
    return dispatch(command);
  } catch (const std::exception& fault) {
    return report_fault(command, fault.what());
  } catch (...) {
    return report_fault(command, "an exception of no known type");
  }
}

Result<Execution> Engine::dispatch(const Command& command) {
  // One transaction from the first read to the last event: what the handler decided on cannot change
  // beneath it, and its reads take no lock of their own. A refusal commits what it wrote, so that a wrong PIN
  // in a refused approval still counts; a failure to store the events takes the handler's writes back too.
  // It is the command's own part of its group's transaction, which commits it.
  std::optional<Failure> refused;
  Events earlier;
  auto events = TRY(db_.transaction([&]() -> Result<Events> {
    earlier = TRY(projection::events_of_command(db_, command.command_id));
    if (!earlier.empty()) return Events{};
    auto decided = decide(command);
    if (!decided) {
      refused.emplace(std::move(decided.error()));
      return Events{};
    }
    return append(decided->first, command.command_id, command.device_id, std::move(decided->second));
  }));
  if (!events.empty()) head_.seq = events.back().seq;
  if (refused) return std::move(*refused);
  if (!earlier.empty()) return Execution{.events = std::move(earlier), .duplicate = true};
  return Execution{.events = std::move(events), .duplicate = false};
}

Result<std::pair<Context, Drafts>> Engine::decide(const Command& command) {
  auto context = TRY(context_for(command.staff_id));
  if (is_actor(command.staff_id, DeviceActor::Kiosk)) TRY(check_kiosk_order_command(context, command));
  const auto route = routes_.find(command.type);
  if (route == routes_.end()) return not_found("unknown command type: {}", command.type);
  auto decided = TRY(route->second.handler(context, command));
  return std::pair{std::move(context), std::move(decided)};
}

Result<Events> Engine::change(std::string_view actor, FunctionRef<Result<Drafts>(db::Connection&)> work) {
  const auto held = lock();
  return commit([&]() -> Result<Events> {
    auto notices = TRY(work(db_));
    // Only now, because the change may be to the time zone or the rollover hour itself.
    const auto context = TRY(context_for(actor));
    return append(context, new_id(), master_signature, std::move(notices));
  });
}

Result<Context> Engine::context_for(std::string_view actor) {
  const auto now = clock_.now();
  auto business_date = TRY(queries::current_business_date(db_, now));
  return Context{
      .db = db_, .now = now, .business_date = std::move(business_date), .staff_id = std::string(actor)};
}

Result<Events> Engine::append(const Context& context, const std::string& command_id,
                              std::string_view device_id, Drafts drafts) {
  // Nothing but this engine writes the log, so the head it keeps is the file's. Should something else have
  // written, a venue's build goes on as it always did, and the insert refuses a place that is taken.
  const auto stored_seq = TRY(last_stored_seq(db_, head_.epoch));
  TESSARON_ASSERT(stored_seq == head_.seq, "an event's sequence follows the last");
  const auto created_at = timestamp(context.now);
  auto seq = head_.seq;
  Events events;
  for (auto& draft : drafts) {
    events.push_back({.epoch = head_.epoch,
                      .seq = ++seq,
                      .event_id = new_id(),
                      .command_id = command_id,
                      .type = std::string(draft.type),
                      .v = payload_version,
                      .business_date = context.business_date,
                      .order_id = std::move(draft.order_id),
                      .payload = std::move(draft.payload),
                      .created_at = created_at});
    TRY(projection::store_event(db_, events.back(), context.staff_id, device_id));
  }
  return events;
}

Result<Events> Engine::commit(FunctionRef<Result<Events>()> write) {
  auto events = TRY(db_.transaction(write));
  if (!events.empty()) head_.seq = events.back().seq;
  const std::lock_guard publishing(publishing_);
  events_.publish_all(events);
  return events;
}

}  // namespace tessaron::engine
