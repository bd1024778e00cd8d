#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <span>
#include <thread>
#include <unordered_map>

#include "db/reader_pool.h"
#include "engine/core/feed.h"
#include "engine/core/gate.h"
#include "engine/core/handler.h"

namespace tessaron::test {
struct WriterConnection;
}

namespace tessaron::engine {

using Events = std::vector<Event>;

/// The actor of changes that no person signs.
inline constexpr std::string_view system_actor = json::wire_name(DeviceActor::System);

/// A place in the log. `seq` is 0 before an epoch's first event.
struct LogPosition {
  i64 epoch = 0;
  i64 seq = 0;

  auto operator<=>(const LogPosition&) const = default;
};

struct Execution {
  Events events;
  bool duplicate = false;  ///< The command id had run before; these are the events of that first run.
};

/// The master's single writer. Every change to the venue passes through its one lock and one connection, and
/// is durable before it is answered or published. Any thread may call it. A replica has no engine.
class Engine {
 public:
  /// Who adds the orders that are no longer open to the report's tallies: the engine's own thread beside the
  /// sales, or the caller, as a test on one thread that uses the connection without the lock, or a bulk load
  /// that adds them all at its end.
  enum class Tallying { Beside, ByCaller };

  /// Opens the master's database. The clock has to outlive the engine.
  static Result<std::shared_ptr<Engine>> open(const std::filesystem::path& file, const Clock& clock,
                                              const Routes& routes = all_routes(),
                                              Tallying tallying = Tallying::Beside);

  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  /// Writes what `write_soon` still keeps.
  ~Engine();

  /// Runs a domain command, once however often it is sent. A refused or failed one leaves no event.
  ///
  /// Commands that arrive while others are being committed wait and are committed together, in the order
  /// they came, in one transaction and one sync of the disk: each is answered only once that is durable,
  /// and should it fail, every command of the group fails with it.
  Result<Execution> execute(Command command, const std::optional<Caller>& caller = std::nullopt);

  /// Changes data that lives outside the log, such as staff or settings. `work` writes the rows and answers
  /// the events that tell of it; both are committed together, so replicas never miss a change.
  Result<Events> change(std::string_view actor, FunctionRef<Result<Drafts>(db::Connection&)> work);

  /// Writes rows that the log does not carry and no replica hears of, such as the image cache, the stamps of
  /// a start or a device's offline buffer, and upkeep of the file, between two commands. `work` must be brief
  /// and must not come back to the engine.
  template <class Work>
  std::invoke_result_t<Work, db::Connection&> write_unlogged(Work&& work) {
    const auto held = lock();
    return work(held.db());
  }

  /// Keeps `work` to be written soon, beside other such writes, off the caller's path: it never waits for
  /// the engine. What is kept goes into the transaction of the next commands committed, or else the engine's
  /// own thread writes all of it in one transaction within a second, without waiting for the disk; and what
  /// is still kept when the engine closes is written then. A later write under the same `key` takes the
  /// place of one not yet written. For rows that the log does not carry and no replica hears of, that
  /// nobody waits for and that a crash may lose, up to the last second of them, such as when a device was
  /// last seen. A failure is logged, and loses only that write. `work` must be brief and must not come back
  /// to the engine.
  void write_soon(std::string key, std::function<Result<>(db::Connection&)> work);

  /// The last committed event, as of now.
  LogPosition head() { return lock().head(); }

  /// Runs a short read of the till's own lane between two commands, on the writer's connection: it sees every
  /// command answered before it, and finds in memory the pages that the last command touched, which a reader
  /// would have had to drop and load again. `query` must not write, nor come back to the engine.
  Result<> read_latest(FunctionRef<Result<>(db::Connection&)> query) {
    const auto held = lock();
    return query(held.db());
  }

  /// For whatever may take long (reports, searches, pages of the log, snapshots): each runs on one committed
  /// state beside the writer, so that no command waits for it, and sees every command answered before it
  /// began.
  db::ReaderPool& readers() { return readers_; }

  /// Every committed event, in log order.
  Feed<Event>& events() { return events_; }

  i64 epoch() const { return head_.epoch; }
  const std::string& master_device_id() const { return master_device_id_; }
  const Clock& clock() const { return clock_; }

 private:
  friend test::WriterConnection;

  /// The writer's connection, for as long as this lives, for the engine's own writers: others go through
  /// `change`, `write_unlogged`, `read_latest` or the readers. Commands wait meanwhile, so be brief, and call
  /// nothing that takes the lock again.
  ///
  /// A holder that is left by an exception has had its transaction rolled back as the stack unwound. The
  /// next holder says so in the log, once, and carries on: the connection is sound.
  class Lock {
   public:
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    ~Lock();

    db::Connection& db() const { return engine_.db_; }
    LogPosition head() const { return engine_.head_; }

   private:
    friend Engine;
    explicit Lock(Engine& engine);

    Engine& engine_;
    std::unique_lock<std::mutex> held_;
    int exceptions_at_entry_;
  };

  [[nodiscard]] Lock lock() { return Lock(*this); }

  Engine(const std::filesystem::path& file, db::Connection db, const Clock& clock, const Routes& routes);

  using Writes = std::map<std::string, std::function<Result<>(db::Connection&)>, std::less<>>;

  /// The thread of `write_soon`, from its first write until the engine closes.
  void write_soon_loop();
  /// The thread that adds the orders that wait for it to the tallies, a few to each turn of the lock, and
  /// fills those of a venue that kept none, as many dates to each turn as fit in a few milliseconds, newest
  /// first, until the engine closes.
  void fill_tallies_loop();
  /// Wakes it: a command may have left orders waiting.
  void want_tallies();
  /// Writes what `write_soon` kept in a transaction of its own. Needs the lock held.
  void write_kept(Writes kept);
  /// What `write_soon` keeps, taken for writing.
  Writes take_kept();

  /// A command that waits to be committed, and then what it came to.
  struct Pending {
    const Command& command;
    std::optional<Result<Execution>> outcome;
    bool taken = false;  ///< Into a group that is being committed.
    bool answered = false;
    /// Told when it is answered, and when it is the oldest that waits as a group ends.
    std::condition_variable wake;
  };

  /// What a group committed, to be published while `publishing` is held. The events of one command are read
  /// where its outcome holds them, which stays untouched until the group is answered; those of several are
  /// gathered in one list.
  struct Committed {
    std::unique_lock<std::mutex> publishing;
    std::span<const Event> alone;
    Events gathered;

    std::span<const Event> events() const {
      return gathered.empty() ? alone : std::span<const Event>(gathered);
    }
  };

  /// Runs the group in one transaction and gives each command of it its outcome. It lets the engine go
  /// holding the publishing lock.
  Committed commit_group(const std::vector<Pending*>& group);

  // These need the lock held.
  /// Runs one command inside the group's transaction. Its events are neither durable nor published yet.
  Result<Execution> run_in_group(const Command& command);
  /// Runs one write beside others, inside their transaction; what fails takes only its own rows back.
  Result<> write_beside(const std::function<Result<>(db::Connection&)>& work);
  /// Runs each of `kept` beside the others, logging what fails.
  Result<> write_each(const Writes& kept);
  Result<Execution> dispatch(const Command& command);
  /// The context of a command and what its handler makes of it.
  Result<std::pair<Context, Drafts>> decide(const Command& command);
  Result<Context> context_for(std::string_view actor);
  Result<Events> append(const Context& context, const std::string& command_id, std::string_view device_id,
                        Drafts drafts);
  /// Runs `write` in a transaction. Only once that is durable does the head move and are the events
  /// published.
  Result<Events> commit(FunctionRef<Result<Events>()> write);

  const Clock& clock_;
  std::unordered_map<std::string_view, Route> routes_;
  std::string master_device_id_;

  std::mutex waiting_mutex_;
  std::vector<Pending*> waiting_;  ///< In the order they came, for the next group.
  bool committing_ = false;        ///< A caller is committing a group; the others wait for it.

  std::mutex kept_mutex_;
  std::condition_variable kept_changed_;
  Writes kept_;  ///< By `write_soon`, for the next group's transaction or the engine's thread.
  bool closing_ = false;
  std::thread writing_soon_;  ///< Started by the first `write_soon`.
  std::thread filling_;       ///< Started by `open`, unless the caller keeps the tallies.
  bool tallies_wanted_ = false;
  std::condition_variable tallies_changed_;  ///< Under `kept_mutex_`, as `closing_` is.

  std::mutex mutex_;
  /// How often the lock has been taken, by anyone: the tallies' thread waits for it to stand still.
  std::atomic<std::uint64_t> locks_taken_ = 0;
  /// Held from a commit until its events are published, and taken while the engine's lock is still held,
  /// so that the listeners hear every commit in order while the next one goes on.
  std::mutex publishing_;
  bool abandoned_ = false;  ///< The last holder of the lock was left by an exception.
  db::Connection db_;
  LogPosition head_;  ///< The last committed event. Its epoch is fixed for the engine's life.

  db::ReaderPool
      readers_;  ///< Closed before the writer, which can then fold the write-ahead log into the file.
  Feed<Event> events_;
};

}  // namespace tessaron::engine
