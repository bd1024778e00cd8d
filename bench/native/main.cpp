// tessaron-bench <directory> <measurement>: prints rows of the table in bench/README.md.

#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <ctime>
#include <future>
#include <mutex>
#include <ranges>
#include <thread>

#include "app/device_profile.h"
#include "base/calendar.h"
#include "base/crypto.h"
#include "base/encoding.h"
#include "base/files.h"
#include "base/ids.h"
#include "base/log.h"
#include "base/text.h"
#include "engine/admin/b2b_outbox.h"
#include "engine/admin/email_outbox.h"
#include "engine/core/venue_database.h"
#include "flood.h"
#include "floor.h"
#include "lan/replica/replica_store.h"
#include "media/film_store.h"
#include "model/pairing.h"
#include "net/http_client.h"
#include "net/server.h"
#include "net/websocket.h"
#include "network.h"
#include "projection/event_log.h"
#include "projection/order_stock.h"
#include "projection/read_model.h"
#include "projection/stock_use.h"
#include "report.h"
#include "terminals.h"
#include "update.h"
#include "wire.h"

namespace tessaron::bench {
namespace {

using namespace std::chrono_literals;

struct Venues {
  /// A venue that has only just opened, made anew for each measurement.
  fs::path fresh() const {
    fs::remove_all(root / "fresh");
    build_venue(root / "fresh", 0);
    return root / "fresh";
  }

  fs::path of(i64 events) const {
    const auto directory = root / std::to_string(events);
    build_venue(directory, events);
    return directory;
  }

  fs::path large() const { return of(1'000'000); }

  /// A decade of trade.
  fs::path decade() const { return of(10'000'000); }

  /// A copy of a kept venue for one measurement that sells, so that the sales of one run do not pile up on
  /// the kept venue's day and weigh on the next run's. Removed when the measurement ends, being as large.
  struct Copy {
    explicit Copy(fs::path directory) : directory(std::move(directory)) {}
    Copy(const Copy&) = delete;
    Copy& operator=(const Copy&) = delete;
    ~Copy() {
      std::error_code ignored;
      fs::remove_all(directory, ignored);
    }
    fs::path directory;
  };

  Copy trading(i64 events = 1'000'000) const {
    const auto directory = root / "trading";
    fs::remove_all(directory);
    fs::copy(of(events), directory, fs::copy_options::recursive);
    // Or the copy's own writing would still be under way while the measurement runs.
    ::sync();
    return Copy(directory);
  }

  fs::path root;
};

void forget_peak_memory() {
  malloc_trim(0);
  const std::unique_ptr<FILE, decltype(&std::fclose)> file(std::fopen("/proc/self/clear_refs", "w"),
                                                           std::fclose);
  std::fputs("5", file.get());
}

/// The pages that each commit of a connection adds to its write-ahead log. The connection no longer
/// checkpoints inside a commit: `checkpoint_if_due` does so after it, where SQLite would have.
class LogPages {
 public:
  explicit LogPages(db::Connection& db) : db_(db) {
    db_.checkpoint_by_hand([this](int frames) {
      // A log that started again holds only this commit. The first commit counted tells nothing: the log
      // held what came before it.
      last_ = frames_ < 0 ? -1 : frames > frames_ ? frames - frames_ : frames;
      frames_ = frames;
      longest_ = std::max(longest_, frames);
    });
  }

  /// Of the last commit, or -1 where that is not known.
  int last() const { return last_; }

  /// The most that the log has held after a commit.
  int longest() const { return longest_; }

  void checkpoint_if_due() {
    if (frames_ >= checkpoint_pages) must(db_.run_script("PRAGMA wal_checkpoint(PASSIVE)"));
  }

 private:
  /// SQLite's own default.
  static constexpr int checkpoint_pages = 1000;

  db::Connection& db_;
  int frames_ = -1;
  int last_ = -1;
  int longest_ = 0;
};

/// The median and the mean of counts, leaving out those that are not known (below 0).
std::string median_and_mean(std::vector<int> counts) {
  std::erase_if(counts, [](int count) { return count < 0; });
  if (counts.empty()) return "none";
  std::ranges::sort(counts);
  double sum = 0;
  for (const int count : counts) sum += count;
  return fmt::format("{} at the median, {:.2f} on average, {} at most", counts[(counts.size() - 1) / 2],
                     sum / static_cast<double>(counts.size()), counts.back());
}

/// How a row names a venue of this many events.
std::string events_named(i64 events) {
  return events == 10'000'000  ? std::string("ten million")
         : events == 1'000'000 ? std::string("a million")
                               : std::to_string(events);
}

/// How many runs a ratio is taken in, and how many sales each of the till's holds.
constexpr int runs_in_turns = 8;
constexpr int sales_per_run = 25;

/// Runs `a` and `b` one after the other, `a` first in even runs and `b` first in odd ones, so that both meet
/// the same disk and the same load and neither always comes second.
void in_turns(int run, const std::function<void()>& a, const std::function<void()>& b) {
  if (run % 2 == 0) {
    a();
    b();
  } else {
    b();
    a();
  }
}

/// What one run gave for what is measured and for what it is measured against, each measured in the same run.
struct RunPair {
  double ours = 0;
  double base = 0;
};

/// A row of a ratio taken in each of several runs: the median of the runs' ratios, their spread, and in how
/// many runs the ratio was met. A figure that swings with the machine says little in one run.
void report_runs(std::string_view what, const std::vector<RunPair>& runs, double limit,
                 std::string_view unit = "ms") {
  std::vector<double> ratios;
  std::vector<double> ours;
  std::vector<double> bases;
  for (const auto& run : runs) {
    ours.push_back(run.ours);
    bases.push_back(run.base);
    ratios.push_back(run.ours / run.base);
  }
  const auto median = [](std::vector<double> values) {
    std::ranges::sort(values);
    const auto half = values.size() / 2;
    return values.size() % 2 == 1 ? values[half] : (values[half - 1] + values[half]) / 2;
  };
  const auto met = std::ranges::count_if(ratios, [&](double ratio) { return ratio <= limit; });
  const auto [lowest, highest] = std::ranges::minmax(ratios);
  report(what, median(ratios), "×", limit,
         fmt::format("met in {} of {} runs in turns, {:.2f} to {:.2f} ×; {:.3f} {} against {:.3f} {}", met,
                     ratios.size(), lowest, highest, median(ours), unit, median(bases), unit));
}

/// What one run of the till's sales took on each venue, and the floor's rows beside them.
struct Run {
  SamplesByName fresh;
  SamplesByName large;
  Samples floor;
};

/// The till's row of `name` on the large venue against `base_of` a run, each run's medians.
void report_runs(std::string_view what, const std::vector<Run>& runs, const std::string& name,
                 const std::function<const Samples&(const Run&)>& base_of, double limit) {
  std::vector<RunPair> medians;
  for (const auto& run : runs) medians.push_back({run.large.at(name).median(), base_of(run).median()});
  report_runs(what, medians, limit);
}

/// A row of what SQLite plans for a statement.
struct PlanStep {
  RECORD(PlanStep);
  FIELD(i64, id);
  FIELD(i64, parent);
  FIELD(i64, notused);
  FIELD(std::string, detail);
};

/// The statements that each of the till's reads runs on `device`, with their steps and SQLite's plans: a scan
/// of a table that grows with history shows as "SCAN" of it, and as steps that grow with the venue.
void print_read_plans(Device& device, std::string_view venue) {
  for (const auto& [command, arguments] : std::vector<std::pair<std::string, json::Object>>{
           {"get_kds_tickets", {{"includeServed", false}}}, {"list_orders", {{"openOnly", true}}}}) {
    std::vector<std::pair<std::string, int>> statements;
    must(device.engine().write_unlogged([&](db::Connection& db) -> Result<> {
      db.observe([&](const db::StatementCost& cost) {
        statements.emplace_back(std::string(cost.sql), cost.machine_steps);
      });
      return {};
    }));
    (void)device.answer(command, arguments);
    must(device.engine().write_unlogged([&](db::Connection& db) -> Result<> {
      db.observe(nullptr);
      for (const auto& [sql, steps] : statements) {
        fmt::print(stderr, "{} on {}: {} steps\n{}\n", command, venue, steps, trim(sql));
        // The plan does not depend on the values, so each parameter is bound to null.
        std::size_t parameters = 0;
        for (std::size_t at = sql.find('?'); at != std::string::npos; at = sql.find('?', at + 1)) {
          std::size_t end = at + 1;
          while (end < sql.size() && std::isdigit(static_cast<unsigned char>(sql[end]))) ++end;
          parameters = std::max(parameters,
                                end > at + 1 ? std::stoul(sql.substr(at + 1, end - at - 1)) : parameters + 1);
        }
        for (const auto& step : TRY(db.all<PlanStep>("EXPLAIN QUERY PLAN " + sql, db::Values(parameters))))
          fmt::print(stderr, "  {}\n", step.detail);
      }
      return {};
    }));
  }
}

void measure_till(const Venues& venues) {
  const auto fresh_directory = venues.fresh();
  Device fresh_device(fresh_directory);
  // TESSARON_BENCH_TILL_EVENTS=1000000 sells on the million-event venue instead, which needs no 12 GB copy.
  const auto* chosen = std::getenv("TESSARON_BENCH_TILL_EVENTS");
  const i64 events = chosen ? std::stoll(chosen) : 10'000'000;
  const auto at = events_named(events);
  const auto large_copy = venues.trading(events);
  Device large_device(large_copy.directory);
  Floor floor(fresh_directory);
  Till fresh(fresh_device);
  Till large(large_device);
  fresh.open_register();
  large.open_register();
  // TESSARON_BENCH_PAGES=1 also counts the pages of each commit, and checkpoints outside the times.
  const bool count_pages = std::getenv("TESSARON_BENCH_PAGES") != nullptr;
  std::optional<LogPages> large_pages;
  std::optional<LogPages> floor_pages;
  std::map<std::string, std::vector<int>> pages;
  if (count_pages) {
    must(large_device.engine().write_unlogged([&](db::Connection& db) -> Result<> {
      large_pages.emplace(db);
      return {};
    }));
    floor_pages.emplace(floor.connection());
    large.executed = [&](const std::string& type) {
      pages[type].push_back(large_pages->last());
      must(large_device.engine().write_unlogged([&](db::Connection&) -> Result<> {
        large_pages->checkpoint_if_due();
        return {};
      }));
    };
  }
  // In runs, and in turns within each run, so that all three meet the same disk and the same load. A read of
  // a tenth of a millisecond swings with the machine: each ratio is taken in every run, and its row says in
  // how many it was met. Which of the two sells first changes from one run to the next.
  std::vector<Run> runs;
  for (int run = 0; run < runs_in_turns; ++run) {
    for (int sale = 0; sale < sales_per_run; ++sale) {
      in_turns(
          run, [&] { fresh.sell(); }, [&] { large.sell(); });
      for (int row = 0; row < 4; ++row) {
        floor.measure();
        if (!count_pages) continue;
        pages["floor"].push_back(floor_pages->last());
        floor_pages->checkpoint_if_due();
      }
    }
    runs.push_back({std::exchange(fresh.timings, {}), std::exchange(large.timings, {}),
                    std::exchange(floor.timings, {})});
  }
  large.executed = nullptr;
  // TESSARON_BENCH_PLANS=1 prints the statements of the two reads that led the ratios, and their plans.
  if (std::getenv("TESSARON_BENCH_PLANS")) {
    print_read_plans(fresh_device, "the new venue");
    print_read_plans(large_device, "the large venue");
  }
  large.close_register();
  if (count_pages) {
    for (const auto* type : {"item.add", "order.open", "order.send", "tender.apply"})
      fmt::print("| pages that each {} writes to the log | {} | | |\n", type, median_and_mean(pages[type]));
    fmt::print("| pages that each floor's row writes to the log | {} | | |\n",
               median_and_mean(pages["floor"]));
    fmt::print("| the longest logs, in pages | {} of the venue's, {} of the floor's | | |\n",
               large_pages->longest(), floor_pages->longest());
  }

  const auto floor_of = [](const Run& run) -> const Samples& { return run.floor; };
  report_runs(fmt::format("item.add at {} events, against the floor", at), runs, "item.add", floor_of, 1.6);
  for (const auto* name : {"order.open", "item.add", "order.send", "ticket.bump", "tender.apply", "get_order",
                           "get_register", "get_kds_tickets", "list_orders"}) {
    report_runs(
        fmt::format("{}, {} events against a new venue", name, at), runs, name,
        [name](const Run& run) -> const Samples& { return run.fresh.at(name); }, 1.2);
  }
}

std::string days_ago(int days) {
  return format_date(Date(Zone().local(system_clock().now())) - days);
}

constexpr std::array range_reports = {
    "report_range_days",     "report_range_revenue",  "report_item_sales",  "report_staff_sales",
    "report_payment_mix",    "report_service_times",  "report_table_turns", "report_money_stamps",
    "report_platform_items", "report_platform_orders"};

/// Besides the summary: what the Day tab and the close read of one business date.
constexpr std::array day_reports = {"get_daily_close", "report_hourly", "report_occupancy",
                                    "get_external_offer_counts"};

/// Whether the engine is still filling the tallies of a venue built before it kept them, beside its commands.
bool tallies_filling(Device& device) {
  bool found = false;
  (void)device.engine().read_latest([&](db::Connection& db) -> Result<> {
    found = TRY(db.exists("SELECT 1 FROM sqlite_master WHERE name = 'tally_fills'")) &&
            TRY(db.exists("SELECT 1 FROM tally_fills"));
    return {};
  });
  return found;
}

/// On a copy of the venue of ten million events, since a build may fill a new read table when it first opens
/// one, and the reports are measured again while a till sells beside them.
/// `TESSARON_BENCH_REPORT_EVENTS=1000000` reads the million-event venue instead: thirty days hold as many
/// lines in either.
void measure_reports(const Venues& venues) {
  const auto* events = std::getenv("TESSARON_BENCH_REPORT_EVENTS");
  const auto copy = venues.trading(events ? std::stoll(events) : 10'000'000);
  const auto& venue = copy.directory;
  const auto opening = Stopwatch::now();
  Device device(venue);
  fmt::print("| opening the copy, with whatever its first opening fills | {:.0f} ms | | |\n",
             ms_since(opening));
  // A venue of a build that kept no tallies has them filled beside its sales, and its reports read the dates
  // not yet filled from their orders meanwhile.
  const auto filling = [&] { return tallies_filling(device); };
  if (filling()) {
    const json::Object filled_last{{"from", days_ago(89)}, {"to", days_ago(60)}};
    const auto reading = Stopwatch::now();
    (void)device.answer("report_item_sales", filled_last);
    fmt::print("| report_item_sales of 30 days while the tallies are filled | {:.1f} ms | | |\n",
               ms_since(reading));
    while (filling()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    fmt::print("| the tallies filled beside the start, from the opening | {:.0f} ms | | |\n",
               ms_since(opening));
  }
  const auto median_of = [&](const std::string& command, const json::Object& arguments) {
    Samples timings;
    for (int run = 0; run < 5; ++run) timings.time([&] { return device.answer(command, arguments); });
    return timings.median();
  };
  report("a day's summary", median_of("get_day_summary", {{"businessDate", days_ago(60)}}), "ms", 50);

  std::map<double, std::string> by_time;
  for (const auto* name : day_reports) by_time[median_of(name, {{"businessDate", days_ago(60)}})] = name;
  report("the slowest other report of a day", by_time.rbegin()->first, "ms", 50, by_time.rbegin()->second);

  const json::Object month{{"from", days_ago(89)}, {"to", days_ago(60)}};
  by_time.clear();
  for (const auto* name : range_reports) by_time[median_of(name, month)] = name;
  report("the slowest 30-day report, ten million events", by_time.rbegin()->first, "ms", 50,
         by_time.rbegin()->second);
  for (const auto& [ms, name] : std::views::reverse(by_time))
    fmt::print("| {}, 30 days | {:.2f} ms | | |\n", name, ms);

  // Beside a till that sells through the engine, each report five times in turn with the others.
  Till till(device);
  till.open_register();
  std::atomic<bool> selling = true;
  auto sales = std::async(std::launch::async, [&] {
    while (selling) till.sell();
  });
  SamplesByName beside;
  // The orders that the till closes wait to be added to the tallies beside the sales: how many at most.
  const auto waiting = [&] {
    i64 count = 0;
    (void)device.engine().read_latest([&](db::Connection& db) -> Result<> {
      count = TRY(db.one<i64>("SELECT COUNT(*) FROM orders_to_tally"));
      return {};
    });
    return count;
  };
  i64 most_waiting = 0;
  for (int round = 0; round < 5; ++round) {
    for (const auto* name : range_reports) {
      beside[name].time([&] { return device.answer(name, month); });
      most_waiting = std::max(most_waiting, waiting());
    }
  }
  selling = false;
  sales.get();
  fmt::print(
      "| orders waiting to be added to the tallies beside the sales, at most; when they stop | {}; {} | | |\n",
      most_waiting, waiting());
  till.close_register();
  by_time.clear();
  for (const auto& [name, samples] : beside) by_time[samples.median()] = name;
  report("the slowest 30-day report beside sales, ten million events", by_time.rbegin()->first, "ms", 50,
         by_time.rbegin()->second);
  for (const auto& [ms, name] : std::views::reverse(by_time))
    fmt::print("| {}, 30 days beside sales | {:.2f} ms (worst {:.2f}) | | |\n", name, ms,
               beside[name].percentile(100));
  fs::remove_all(venue);
}

/// Whether the range reports of a built venue, over its whole history, read the same from its kept tallies as
/// from its orders' lines, on a copy: first as built, then with every business date marked as not yet filled,
/// which the reports read line by line. No fill runs beside them. Of the venue of 100,000 events, or
/// `TESSARON_BENCH_REPORT_EVENTS`.
void check_tallies(const Venues& venues) {
  const auto* events = std::getenv("TESSARON_BENCH_REPORT_EVENTS");
  const auto copy = venues.trading(events ? std::stoll(events) : 100'000);
  const auto& venue = copy.directory;
  Device device(venue, system_clock(), nullptr, engine::Engine::Tallying::ByCaller);
  i64 waiting = 0;
  must(device.engine().read_latest([&](db::Connection& db) -> Result<> {
    waiting = TRY(db.one<i64>("SELECT COUNT(*) FROM orders_to_tally"));
    return {};
  }));
  const json::Object history{{"from", days_ago(4000)}, {"to", days_ago(0)}};
  std::map<std::string, std::string> kept;
  for (const auto* name : range_reports) kept[name] = device.answer(name, history);
  must(device.engine().write_unlogged([](db::Connection& db) {
    return db.run_script(
        "INSERT INTO tally_fills (id, filled_from) VALUES (1, '~') "
        "ON CONFLICT DO UPDATE SET filled_from = excluded.filled_from");
  }));
  int differ = 0;
  for (const auto* name : range_reports) {
    const auto read = device.answer(name, history);
    const bool same = read == kept[name];
    differ += same ? 0 : 1;
    fmt::print("| {}, the whole history, kept against read line by line | {} ({} bytes) | | |\n", name,
               same ? "the same" : "**differs**", read.size());
  }
  fmt::print("| orders left waiting by the build | {} | | |\n", waiting);
  if (differ > 0) throw std::runtime_error(fmt::format("{} reports differ from their lines", differ));
}

/// Runs this program again with these arguments after the directory, and answers what it printed.
std::string run_this_program(const fs::path& directory, std::vector<std::string> arguments) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) throw std::runtime_error("no pipe");
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_adddup2(&files, pipe_ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&files, pipe_ends[0]);
  auto program = fs::read_symlink("/proc/self/exe").string();
  arguments.insert(arguments.begin(), {program, directory.string()});
  std::vector<char*> pointers;
  for (auto& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program.c_str(), &files, nullptr, pointers.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  close(pipe_ends[1]);
  std::string told;
  char buffer[256];
  for (ssize_t got; (got = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) told.append(buffer, got);
  close(pipe_ends[0]);
  int status = 0;
  if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(fmt::format("{} did not finish: {}", arguments[2], told));
  return told;
}

/// Runs this program again as a terminal that joins the master with `code`, and waits for the peak memory
/// that it reports, in megabytes.
double join_from_another_process(const fs::path& directory, const std::string& code) {
  return std::stod(run_this_program(directory, {"terminal", code}));
}

/// `alone_ms` is what the same sales take with nothing beside them, on a machine that others share too.
/// Tells the `perf record --control fifo:…` that `TESSARON_BENCH_PERF_CONTROL` names to record or to stop, so
/// that a profile holds only the sales and what runs beside them.
void tell_profiler(std::string_view order) {
  const char* control = std::getenv("TESSARON_BENCH_PERF_CONTROL");
  if (!control) return;
  const std::unique_ptr<FILE, decltype(&std::fclose)> fifo(std::fopen(control, "w"), std::fclose);
  if (fifo) std::fprintf(fifo.get(), "%.*s\n", static_cast<int>(order.size()), order.data());
  // On the clock of `perf record -k CLOCK_MONOTONIC`, to tell the sales alone from those beside.
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  fmt::print(stderr, "profile {} at {}.{:09}\n", order, now.tv_sec, now.tv_nsec);
}

void measure_selling_beside(std::string_view what, Till& till, std::function<void()> work,
                            std::optional<double> alone_ms = std::nullopt) {
  till.timings.clear();
  tell_profiler("enable");
  const auto start = Stopwatch::now();
  auto working = std::async(std::launch::async, std::move(work));
  Samples sales;
  do {
    sales.time([&] { till.sell(); });
  } while (working.wait_for(50ms) != std::future_status::ready);
  working.get();
  tell_profiler("disable");
  const auto alone = alone_ms ? fmt::format(", {:.1f} ms with nothing beside", *alone_ms) : "";
  report(fmt::format("a whole sale while {}, 99th percentile", what), sales.percentile(99), "ms", 50,
         fmt::format("it took {:.1f} s{}, worst {:.1f} ms", ms_since(start) / 1000, alone,
                     sales.percentile(100)));
  // Where a sale waited: the slowest of its commands and reads beside the work, each at its 99th percentile.
  std::vector<std::pair<double, std::string>> slowest;
  for (const auto& [name, samples] : till.timings) slowest.emplace_back(samples.percentile(99), name);
  std::ranges::sort(slowest, std::greater{});
  if (slowest.size() > 3) slowest.resize(3);
  std::vector<std::string> named;
  for (const auto& [ms, name] : slowest) named.push_back(fmt::format("`{}` {:.1f} ms", name, ms));
  fmt::print("| the slowest commands of those sales, 99th percentile | {} | | |\n",
             tessaron::join(named, ", "));
  std::fflush(stdout);
}

/// The 99th percentile of sales made one after another for `duration`.
double selling_alone(Till& till, std::chrono::seconds duration) {
  Samples sales;
  tell_profiler("enable");
  for (const auto until = Stopwatch::now() + duration; Stopwatch::now() < until;) {
    sales.time([&] { till.sell(); });
    std::this_thread::sleep_for(50ms);
  }
  tell_profiler("disable");
  return sales.percentile(99);
}

void measure_background_work(const Venues& venues) {
  const auto copy = venues.trading();
  const auto& venue = copy.directory;
  Device master(venue);
  Till till(master);
  till.open_register();

  measure_selling_beside("a year's reports run", till, [&] {
    for (const auto* name : range_reports)
      master.answer(name, {{"from", days_ago(365)}, {"to", days_ago(0)}});
  });
  measure_selling_beside("a backup runs", till, [&] { master.answer("create_backup"); });
  fs::remove_all(venue / "backups");

  till.close_register();
}

/// A venue of a build that kept no tallies, opened by this one for the first time while its till sells: the
/// engine fills the tallies beside the sales, a turn of its lock at a time. A copy of the venue of ten
/// million events, or of `TESSARON_BENCH_REPORT_EVENTS`, with every tally's rows taken away as that build
/// left them.
void measure_first_fill(const Venues& venues) {
  const auto* events = std::getenv("TESSARON_BENCH_REPORT_EVENTS");
  const auto copy = venues.trading(events ? std::stoll(events) : 10'000'000);
  {
    auto db = must(db::Connection::open(copy.directory / "tessaron.db"));
    must(db.run_script(
        "DELETE FROM item_tallies; DELETE FROM day_tallies; DELETE FROM staff_tallies; "
        "DELETE FROM revenue_tallies; DELETE FROM platform_item_tallies; DELETE FROM orders_to_tally; "
        "DELETE FROM tally_fills"));
  }
  ::sync();
  const auto opening = Stopwatch::now();
  Device device(copy.directory);
  if (!tallies_filling(device)) throw std::runtime_error("the venue's first opening fills no tallies");
  Till till(device);
  till.open_register();
  double filled_ms = 0;
  measure_selling_beside("the tallies of a venue of a build that kept none are filled", till, [&] {
    // Not often: each look takes the engine's lock, as a command does.
    while (tallies_filling(device)) std::this_thread::sleep_for(50ms);
    filled_ms = ms_since(opening);
  });
  fmt::print("| the tallies filled beside the sales, from the opening | {:.0f} ms | | |\n", filled_ms);
  report("a whole sale once they are filled, 99th percentile", selling_alone(till, 10s), "ms", 50);
  till.close_register();
}

/// A terminal pairs with the master of ten million events while its till sells. The terminal is a process of
/// its own, as it would be a machine of its own, so that each side's memory is its own. It joins twice: with
/// its data on the master's disk, and, where the machine has one, on a memory disk, as it would be on a disk
/// of its own, so that what the snapshot costs the master shows apart from what two writers on one disk cost.
/// `TESSARON_BENCH_JOIN_EVENTS` names a smaller venue to join, such as 1000000, to see where the time goes.
void measure_snapshot(const Venues& venues) {
  const char* chosen = std::getenv("TESSARON_BENCH_JOIN_EVENTS");
  const i64 events = chosen ? std::stoll(chosen) : 10'000'000;
  const auto copy = venues.trading(events);
  const auto opening = Stopwatch::now();
  Device master(copy.directory);
  // A kept venue of a build before the tallies has them filled at its first opening, a month to each turn of
  // the engine's lock: what the till waits behind then is that upgrade's, once, not the join's.
  if (tallies_filling(master)) {
    while (tallies_filling(master)) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    fmt::print("| the master's tallies filled beside its first opening, before the join | {:.0f} ms | | |\n",
               ms_since(opening));
  }
  Till till(master);
  till.open_register();
  switch_network(master, till, true);
  const double alone_ms = selling_alone(till, 15s);

  std::vector<std::pair<std::string, fs::path>> joiners{{"", venues.root / "joiner"}};
  if (fs::is_directory("/dev/shm")) {
    joiners.emplace_back(" on a disk of its own", fs::path("/dev/shm") / fmt::format("joiner-{}", getpid()));
  }
  for (const auto& [where, joiner] : joiners) {
    fs::remove_all(joiner);
    forget_peak_memory();
    double terminal_peak_mb = 0;
    double joining_s = 0;
    const auto code = pairing_code(master, till);
    measure_selling_beside(
        fmt::format("a terminal{} loads its snapshot", where), till,
        [&] {
          const auto start = Stopwatch::now();
          terminal_peak_mb = join_from_another_process(joiner, code);
          joining_s = ms_since(start) / 1000;
        },
        alone_ms);
    report(fmt::format("a new terminal{} joining a master of {} events", where, events), joining_s, "s", 120);
    report(fmt::format("memory of the master, during that snapshot{}", where), memory_mb("VmHWM"), "MB", 512);
    report(fmt::format("memory of the terminal{}, during that snapshot", where), terminal_peak_mb, "MB", 512);
    fs::remove_all(joiner);
  }
  switch_network(master, till, false);
  till.close_register();
}

/// The other side of `join_from_another_process`.
void run_terminal(const fs::path& directory, const std::string& code) {
  {
    Device terminal(directory);
    join(terminal, code);
  }
  fmt::print("{:.1f}\n", memory_mb("VmHWM"));
}

/// Pairs one kiosk for `measure_films`, which runs it later.
void run_kiosk_join(const fs::path& directory, const std::string& code) {
  Device kiosk(directory);
  kiosk.invoke("setup_replica", {{"masterUrl", fmt::format("https://127.0.0.1:{}", lan_port())},
                                 {"code", code},
                                 {"deviceName", new_id()},
                                 {"role", "kiosk"}});
  while (kiosk.invoke("lan_status").string_or() != "live") std::this_thread::sleep_for(20ms);
}

/// The other side of `measure_films`: the kiosks paired in the folders 0, 1, … of `directory`, one for each
/// film, fetch their film, drop it and fetch it again for 15 seconds. Prints the slowest and the median
/// fetch in milliseconds, and how many there were.
void run_kiosks(const fs::path& directory, std::string_view films) {
  ::nice(19);
  const auto shas = split(films, ',');
  std::vector<std::unique_ptr<Device>> kiosks;
  for (std::size_t number = 0; number < shas.size(); ++number) {
    kiosks.push_back(std::make_unique<Device>(directory / std::to_string(number)));
    while (kiosks.back()->invoke("lan_status").string_or() != "live") std::this_thread::sleep_for(20ms);
  }
  std::mutex fetched;
  Samples fetches;
  int count = 0;
  std::vector<std::future<void>> fetching;
  const auto until = Stopwatch::now() + 15s;
  for (std::size_t number = 0; number < kiosks.size(); ++number) {
    fetching.push_back(std::async(std::launch::async, [&, number] {
      auto& kiosk = *kiosks[number];
      const std::string sha(shas[number]);
      while (Stopwatch::now() < until) {
        const auto start = Stopwatch::now();
        if (!kiosk.invoke("kiosk_media_fetch", {{"sha", sha}}).boolean().value_or(false)) {
          throw std::runtime_error("a kiosk did not get its film");
        }
        {
          const std::lock_guard lock(fetched);
          fetches.add(ms_since(start));
          ++count;
        }
        kiosk.invoke("kiosk_media_prune", {{"keep", json::Array{}}});
      }
    }));
  }
  for (auto& each : fetching) each.get();
  fmt::print("{:.0f} {:.0f} {}\n", fetches.percentile(100), fetches.median(), count);
}

/// The back office keeps sending the venue's menu of 5,000 items while the till sells.
void measure_catalog(const Venues& venues) {
  Device master(venues.fresh());
  Till till(master);
  till.open_register();
  const std::string menu = master.invoke("get_catalog", {{"brand", "house"}}).string_or();
  measure_selling_beside("a menu of 5,000 items is stored", till, [&] {
    for (int round = 0; round < 40; ++round)
      master.answer("set_catalog_cache",
                    {{"brand", "house"}, {"etag", std::to_string(round)}, {"payload", menu}});
  });
  till.close_register();
}

net::ClientResponse must_answer(Result<net::ClientResponse> answer) {
  if (!answer) throw std::runtime_error(answer.error().describe());
  return *std::move(answer);
}

/// An assistant on the master's machine loops the heaviest reads that it may make while the till sells: 92
/// days of items, the menu of 5,000 items and a thousand events of the log.
void measure_assistant(const fs::path& venue, std::string_view at) {
  const u16 door_port = free_port(17356);
  Device master(venue);
  Till till(master);
  till.open_register();
  const double alone_ms = selling_alone(till, 15s);

  master.invoke("set_venue_config",
                {{"entries", json::Array{json::Array{"agent.port", std::to_string(door_port)}}}});
  master.invoke("set_agent_enabled", {{"enabled", true}, {"actorStaffId", till.staff_id()}});
  const auto code =
      master.invoke("generate_agent_pairing_code", {{"actorStaffId", till.staff_id()}})["code"].string_or();
  net::HttpClient client;
  const auto door = fmt::format("http://127.0.0.1:{}", door_port);
  const auto paired =
      must_answer(client.send({.method = "POST",
                               .url = door + "/v1/pair",
                               .headers = {{"content-type", "application/json"}},
                               .body = json::Value(json::Object{{"code", code},
                                                                {"deviceName", "Bench assistant"},
                                                                {"role", "agent"},
                                                                {"appVersion", "1.0"}})
                                           .dump()}));
  const auto token = json::parse(paired.body).value()["deviceToken"].string_or();
  SamplesByName tools;
  const auto call = [&](const std::string& tool, json::Object arguments) {
    const auto start = Stopwatch::now();
    const json::Object message{{"jsonrpc", "2.0"},
                               {"id", 1},
                               {"method", "tools/call"},
                               {"params", json::Object{{"name", tool}, {"arguments", std::move(arguments)}}}};
    const auto answer = must_answer(
        client.send({.method = "POST",
                     .url = door + "/v1/mcp",
                     .headers = {{"authorization", "Bearer " + token}, {"content-type", "application/json"}},
                     .body = json::Value(message).dump()}));
    if (answer.status != 200 || answer.body.contains(R"("isError":true)"))
      throw std::runtime_error(fmt::format("{}: {}", tool, answer.body.substr(0, 300)));
    tools[tool].add(ms_since(start));
  };
  measure_selling_beside(
      fmt::format("an assistant loops its heaviest reads{}", at), till,
      [&] {
        for (const auto until = Stopwatch::now() + 20s; Stopwatch::now() < until;) {
          call("report_items", {{"from", days_ago(91)}, {"to", days_ago(0)}});
          call("catalog", {{"brand", "house"}});
          call("event_log", {{"limit", 1000}});
        }
      },
      alone_ms);
  for (const auto& [tool, samples] : tools) {
    fmt::print("| the assistant's {}{}, median and slowest | {:.1f} ms, {:.1f} ms | | |\n", tool, at,
               samples.median(), samples.percentile(100));
  }
  std::fflush(stdout);
  master.invoke("set_agent_enabled", {{"enabled", false}, {"actorStaffId", till.staff_id()}});
  till.close_register();
}

/// Twenty replicas follow a master whose till moves cash, one event a command. They run in this process;
/// their data is on the master's disk, and then, where the machine has one, on a memory disk, as each would
/// be on a disk of its own, so that what twenty writers on one disk cost shows apart from what the stream
/// costs.
void measure_replication(const Venues& venues) {
  constexpr int replica_count = 20;
  const auto directory = venues.fresh();
  Device master(directory);
  Till till(master);
  till.open_register();
  switch_network(master, till, true);

  std::vector<std::pair<std::string, fs::path>> places{{"", directory / "replicas"}};
  if (fs::is_directory("/dev/shm")) {
    places.emplace_back(" on disks of their own",
                        fs::path("/dev/shm") / fmt::format("replicas-{}", getpid()));
  }
  for (const auto& [where, root] : places) {
    fs::remove_all(root);
    const ScopeExit remove_replicas([&] { fs::remove_all(root); });
    std::atomic<int> heard = 0;
    std::vector<std::unique_ptr<Device>> replicas;
    for (int number = 0; number < replica_count; ++number) {
      replicas.push_back(std::make_unique<Device>(root / std::to_string(number), system_clock(),
                                                  [&](std::string_view message) {
                                                    if (!message.contains("cash.moved")) return;
                                                    ++heard;
                                                    heard.notify_one();
                                                  }));
      join(*replicas.back(), master, till);
    }
    // Each pairing has the earlier devices fetch the list of devices again.
    std::this_thread::sleep_for(3s);

    // From the till's answer, and from its command: the master hands the event to the streams before it
    // answers, so what that costs shows in the answer and in the whole, not in the first.
    Samples delays;
    Samples answers;
    Samples wholes;
    for (int event = 0; event < 300; ++event) {
      heard = 0;
      const auto sent = Stopwatch::now();
      answers.time([&] {
        till.submit("cash.move", {{"kind", "pay_in"}, {"amountMinor", 100}, {"reason", "change"}});
      });
      delays.time([&] {
        for (int count = heard; count < replica_count; count = heard) heard.wait(count);
      });
      wholes.add(ms_since(sent));
      std::this_thread::sleep_for(10ms);
    }
    report(fmt::format("commit to the last of 20 replicas{}, 99th percentile", where), delays.percentile(99),
           "ms", 5, fmt::format("median {:.1f} ms", delays.median()));
    fmt::print(
        "| the till's command answered beside 20 replicas{}, median and 99th percentile | {:.2f} ms, "
        "{:.2f} ms | | |\n",
        where, answers.median(), answers.percentile(99));
    fmt::print(
        "| the till's command to the last of 20 replicas' commits{}, median and 99th percentile | "
        "{:.2f} ms, {:.2f} ms | | |\n",
        where, wholes.median(), wholes.percentile(99));
    std::fflush(stdout);
  }
}

/// Devices that pair with a master of millions of events would each load a snapshot of all its tables first,
/// minutes and gigabytes for each. So they pair with a new venue, `paired`, and `kept`, a copy of a kept
/// venue, then takes its place: it is given the new venue's identity on the network and its paired devices,
/// and each device's own copy counts as holding the kept venue's events up to the newest, which it does not
/// need to show what is measured. What they then ask of the master is served by a master of that history.
void take_over_pairings(const fs::path& paired, const fs::path& kept, const std::vector<fs::path>& devices) {
  for (const auto& entry : fs::directory_iterator(paired)) {
    const auto name = entry.path().filename().string();
    if (!entry.is_regular_file() || name.starts_with("tessaron.db") || name == "finished") continue;
    fs::copy_file(entry.path(), kept / name, fs::copy_options::overwrite_existing);
  }
  auto db = must(engine::open_venue_database(kept / "tessaron.db"));
  must(db.run("ATTACH DATABASE ?1 AS paired", (paired / "tessaron.db").string()));
  must(db.run_script(R"sql(
      INSERT OR REPLACE INTO main.device_registry SELECT * FROM paired.device_registry;
      UPDATE main.sync_state SET value = (SELECT value FROM paired.sync_state WHERE key = 'master_device_id')
       WHERE key = 'master_device_id';
      DETACH DATABASE paired)sql"));
  const auto epoch = must(engine::read_venue_epoch(db));
  const auto seq = must(db.one<i64>("SELECT MAX(seq) FROM order_events WHERE epoch = ?1", epoch));
  for (const auto& device : devices) {
    for (const auto& entry : fs::directory_iterator(device)) {
      if (entry.path().extension() != ".db") continue;
      auto copy = must(db::Connection::open(entry.path()));
      must(copy.run("UPDATE sync_state SET value = ?1 WHERE key = 'replica_cursor'",
                    fmt::format("{}:{}", epoch, seq)));
    }
  }
}

/// Four kiosks each copy a film of 150 MiB, the largest a skin may bring, from the master while its till
/// sells, again and again for a while so that enough sales fall beside them. The films are of random bytes,
/// so that nothing on the way can make them smaller. Each kiosk is a machine of its own: they run in a
/// process of their own at the lowest priority, so that what they do with what they receive takes only
/// what the master leaves, and keep their copies on a memory disk where the machine has one, so that what
/// serving the films costs the master shows apart from five writers on one disk. With `kept`, a copy of a
/// kept venue, that venue is the master.
void measure_films(const Venues& venues, const std::optional<fs::path>& kept, std::string_view at) {
  constexpr int kiosk_count = 4;
  const auto paired = venues.fresh();
  const auto directory = kept.value_or(paired);
  auto master = std::make_unique<Device>(paired);
  auto till = std::make_unique<Till>(*master);
  switch_network(*master, *till, true);
  const auto kiosks_root = fs::is_directory("/dev/shm")
                               ? fs::path("/dev/shm") / fmt::format("kiosks-{}", getpid())
                               : directory / "kiosks";
  const ScopeExit remove_kiosks([&] { fs::remove_all(kiosks_root); });
  std::vector<fs::path> kiosks;
  for (int number = 0; number < kiosk_count; ++number) {
    kiosks.push_back(kiosks_root / std::to_string(number));
    run_this_program(kiosks.back(), {"kiosk", pairing_code(*master, *till)});
  }
  if (kept) {
    switch_network(*master, *till, false);
    till.reset();
    master.reset();
    take_over_pairings(paired, *kept, kiosks);
    master = std::make_unique<Device>(*kept);
    till = std::make_unique<Till>(*master);
    switch_network(*master, *till, true);
  }
  till->open_register();

  std::vector<std::string> films;
  std::mt19937_64 random{7};
  for (int number = 0; number < kiosk_count; ++number) {
    std::string film(media::largest_film_bytes, '\0');
    for (std::size_t at = 0; at + 8 <= film.size(); at += 8) {
      const u64 word = random();
      std::memcpy(film.data() + at, &word, 8);
    }
    const auto sha = sha256_hex(film);
    must(make_directories(media::film_folder(directory)));
    must(write_file_atomically(media::film_folder(directory) / sha, film));
    films.push_back(sha);
  }
  const double alone_ms = selling_alone(*till, 15s);

  std::string told;
  measure_selling_beside(
      fmt::format("four kiosks fetch a film of 150 MiB each, again and again{}", at), *till,
      [&] {
        told = run_this_program(kiosks_root, {"kiosks", tessaron::join(films, ",")});
      },
      alone_ms);
  // The last line: whatever the kiosks' libraries print comes before it.
  const auto said = trim(told);
  const auto lines = split(said, '\n');
  const auto figures = split(lines.back(), ' ');
  const auto figure = [&](std::size_t at) {
    const auto value = parse_integer(at < figures.size() ? figures[at] : "");
    if (!value) throw std::runtime_error("the kiosks said " + told);
    return static_cast<double>(*value);
  };
  report(fmt::format("the slowest of those fetches{}", at), figure(0) / 1000, "s", 120,
         fmt::format("{:.0f} fetches, median {:.1f} s", figure(2), figure(1) / 1000));
  switch_network(*master, *till, false);
  till->close_register();
  for (const auto& film : films) fs::remove(media::film_folder(directory) / film);
}

/// Writes a venue's files out and has the kernel drop their pages, so that what a measurement reads comes
/// from the disk, as on a venue whose books have long left the machine's memory, rather than from a copy just
/// made, or from what an earlier measurement left; and alike at every size. Only this venue's files: the rest
/// of the machine's cache stays as it is.
void out_of_the_page_cache(const fs::path& directory) {
  for (const auto& entry : fs::recursive_directory_iterator(directory)) {
    if (!entry.is_regular_file()) continue;
    const int file = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
      throw std::runtime_error(fmt::format("{}: {}", entry.path().string(), std::strerror(errno)));
    // Only pages already written can be dropped. posix_fadvise returns its error rather than setting errno.
    const int error = ::fdatasync(file) != 0 ? errno : ::posix_fadvise(file, 0, 0, POSIX_FADV_DONTNEED);
    ::close(file);
    if (error != 0)
      throw std::runtime_error(fmt::format("{}: {}", entry.path().string(), std::strerror(error)));
  }
}

/// How many runs in turns the rebuilds are taken in: a rebuild of ten million events takes six minutes, a
/// whole run of the bench about 25.
constexpr int rebuild_runs = 3;

/// `TESSARON_BENCH_REBUILD_EVENTS=1000000` rebuilds the million-event venue in place of ten million, in a
/// minute or so a run.
void measure_rebuild(const Venues& venues) {
  const auto* chosen = std::getenv("TESSARON_BENCH_REBUILD_EVENTS");
  const i64 events = chosen ? std::stoll(chosen) : 10'000'000;
  const auto at = events_named(events);
  const auto small_directory = venues.of(100'000);
  const auto large_directory = venues.of(events);
  const auto us_per_event = [](const fs::path& directory) {
    out_of_the_page_cache(directory);
    Device device(directory);
    forget_peak_memory();
    const auto start = Stopwatch::now();
    device.answer("rebuild_projections");
    return ms_since(start) * 1000 / static_cast<double>(device.engine().head().seq);
  };
  std::vector<RunPair> runs;
  double peak_mb = 0;
  for (int run = 0; run < rebuild_runs; ++run) {
    auto& pair = runs.emplace_back();
    in_turns(
        run, [&] { pair.base = us_per_event(small_directory); },
        [&] {
          pair.ours = us_per_event(large_directory);
          peak_mb = std::max(peak_mb, memory_mb("VmHWM"));
        });
  }
  report_runs(
      fmt::format("rebuild, cost per event at {} against 100,000, both read from the disk, their files "
                  "out of the page cache",
                  at),
      runs, 1.2, "µs");
  report(fmt::format("rebuild of {} events, memory, the most of {} runs", at, rebuild_runs), peak_mb, "MB",
         200);
}

/// An offsite archive passes through memory in pieces, so a venue with ten times the books needs no more of
/// it.
void measure_archive(const Venues& venues) {
  const auto peak_mb = [](const fs::path& directory) {
    Device device(directory);
    const auto share = directory / "share";
    fs::remove_all(share);
    fs::create_directories(share);
    const auto destination = json::Object{{"kind", "localPath"}, {"path", share.string()}};
    device.invoke(
        "set_venue_config",
        {{"entries", json::Array{json::Array{"backup.destination", json::Value(destination).dump()}}}});
    fs::remove_all(directory / "offsite-queue");
    forget_peak_memory();
    const double at_rest = memory_mb("VmRSS");
    device.answer("offsite_backup_now", {{"passphrase", "plum anchor violin"}});
    const double peak = memory_mb("VmHWM") - at_rest;
    fs::remove_all(share);
    return peak;
  };
  const double small = peak_mb(venues.of(100'000));
  const double large = peak_mb(venues.large());
  // Sealing derives its key with scrypt, which takes 128 MB whatever the size of the books.
  report("offsite archive, memory added from 100,000 to a million events", large - small, "MB", 16,
         fmt::format("{:.0f} MB against {:.0f} MB above rest", large, small));
}

void measure_rest(const Venues& venues) {
  Device device(venues.large());
  std::this_thread::sleep_for(1s);
  const auto start = Stopwatch::now();
  const auto used_before = std::clock();
  std::this_thread::sleep_for(15s);
  const double used_ms = 1000.0 * static_cast<double>(std::clock() - used_before) / CLOCKS_PER_SEC;
  report("at rest without a window, memory", memory_mb("VmRSS"), "MB", 100);
  report("at rest without a window, processor", 100 * used_ms / ms_since(start), "%", 1);
}

/// An update streams to disk and unpacks from it, so its memory does not grow with the package.
void measure_update(const Venues& venues) {
  const auto install = [&](int mib) {
    return measure_update_install(venues.root, mib, forget_peak_memory, [] { return memory_mb("VmHWM"); });
  };
  const auto small = install(20);
  const auto large = install(200);
  report("an update of 200 MiB downloaded, verified and installed, memory above rest",
         large.installing_mb - large.rest_mb, "MB", 32,
         fmt::format("{:.0f} MB against {:.0f} MB at rest", large.installing_mb, large.rest_mb));
  report("an update's memory added from 20 MiB to 200 MiB",
         (large.installing_mb - large.rest_mb) - (small.installing_mb - small.rest_mb), "MB", 4);
}

/// The shelf list that the Inventory screen reads: 5,000 units, each received.
void measure_stock(const fs::path& venue, std::string_view at) {
  constexpr int units = 5'000;
  constexpr std::size_t lines_per_delivery = 500;
  Device device(venue);
  Till till(device);
  json::Array lines;
  for (int number = 0; number < units; ++number) {
    const auto tracked =
        till.submit("inventory.track", {{"name", fmt::format("Unit {:04}", number)}, {"unit", "kg"}});
    lines.push_back(json::Object{{"stockUnitId", tracked.front().payload["stockUnitId"]},
                                 {"qtyMilli", 10'000},
                                 {"unitCostMinor", 250}});
    if (lines.size() < lines_per_delivery) continue;
    till.submit("inventory.receive", {{"lines", std::exchange(lines, {})}});
  }
  Samples timings;
  for (int run = 0; run < 5; ++run) timings.time([&] { return device.answer("inventory_stock"); });
  const auto listed = device.invoke("inventory_stock").array()->size();
  report(fmt::format("the shelf list of {} units{}", listed, at), timings.median(), "ms", 100);
}

/// Opens `count` dine-in orders of four tracked lines each; with `send_first_two`, the first two of each are
/// sent to the kitchen before the last two are added.
void open_orders_of_four_lines(Till& till, int count, bool send_first_two) {
  for (int order = 0; order < count; ++order) {
    const auto order_id = *till.submit("order.open", {{"orderType", "dine_in"},
                                                      {"channel", "dine_in"},
                                                      {"brand", "house"},
                                                      {"tableId", fmt::format("t{}", order % 30)}})
                               .front()
                               .order_id;
    for (int line = 0; line < 4; ++line) {
      if (send_first_two && line == 2) till.submit("order.send", {{"orderId", order_id}});
      const auto number = (order * 4 + line) * 7 % 500;
      till.submit("item.add", {{"orderId", order_id},
                               {"brand", "house"},
                               {"catalogItemId", fmt::format("item-{}", number)},
                               {"qty", 1},
                               {"unitPriceMinor", 150 + number % 40 * 50}});
    }
  }
}

/// What the stock list and a stocktake read of the kitchen's share while fifty orders are open, on a copy of
/// a million events: each order has four tracked lines, the first two sent to the kitchen. Each figure is the
/// median of 21 reads, beside the fastest and the slowest. A unit tracked again is summed afresh.
void measure_held(const Venues& venues) {
  constexpr int open_orders = 50;
  constexpr int reads = 21;
  const auto copy = venues.trading();
  const auto& venue = copy.directory;
  Device device(venue);
  Till till(device);
  till.open_register();
  open_orders_of_four_lines(till, open_orders, true);
  json::Array lines;
  i64 held_by_kitchen = 0;
  const auto units = device.invoke("inventory_stock");
  for (const auto& unit : units.elements()) {
    if (!unit["archivedAt"].is_null() || unit["mode"].string_or() == "expanded") continue;
    lines.push_back(json::Object{{"stockUnitId", unit["id"]}, {"qtyMilli", 1'000'000}});
    held_by_kitchen += unit["inKitchenMilli"].integer().value_or(0);
  }
  const Event tracked_again{.created_at = timestamp(system_clock().now())};
  Samples list, held, count, refreshed;
  for (int run = 0; run < reads; ++run) {
    refreshed.time([&] {
      return must(device.engine().write_unlogged([&](db::Connection& db) {
        return projection::refresh_reserved_stock(db, tracked_again, "item:house:item-0");
      }));
    });
    list.time([&] { return device.answer("inventory_stock"); });
    held.time([&] {
      return must(device.engine().readers().read(
          [](db::Connection& db) { return projection::held_stock_by_unit(db); }));
    });
    count.time([&] { return till.submit("inventory.count", {{"lines", lines}}); });
  }
  const auto spread = [](const Samples& samples) {
    return fmt::format("{:.3f} to {:.3f} ms", samples.percentile(0), samples.percentile(100));
  };
  const auto with_orders = fmt::format("{} orders open, a million events", open_orders);
  report(fmt::format("the stock list, {}", with_orders), list.median(), "ms", 100, spread(list));
  report(fmt::format("what the kitchen holds, summed for the list and a count, {}", with_orders),
         held.median(), "ms", 100, fmt::format("{}; {} thousandths held", spread(held), held_by_kitchen));
  report(fmt::format("a count of {} units, {}", lines.size(), with_orders), count.median(), "ms", 100,
         spread(count));
  report(fmt::format("a unit tracked again, summed afresh, {}", with_orders), refreshed.median(), "ms", 100,
         spread(refreshed));
}

/// Tells `observer` the cost of every statement on the engine's writer, and on the reader that reads made one
/// after another take each time, since the pool hands back the connection it got last.
void observe_statements(engine::Engine& engine,
                        const std::function<void(const db::StatementCost&)>& observer) {
  must(engine.write_unlogged([&](db::Connection& db) -> Result<> {
    db.observe(observer);
    return {};
  }));
  must(engine.readers().read([&](db::Connection& db) -> Result<> {
    db.observe(observer);
    return {};
  }));
}

/// Adds documents `from` to `to` to the tax documents' ledger: nearly all settled invoices, one in 500 due,
/// one in 97 given up, spread over 50 customers, each requested a minute before the last and issued five
/// minutes after that. The ten waybills are among the newest thousand, as at a venue that seldom sends goods.
void add_documents(engine::Engine& engine, i64 from, i64 to) {
  must(engine.write_unlogged([&](db::Connection& db) {
    return db.transaction([&] {
      return db.run(R"sql(
        WITH RECURSIVE n(i) AS (SELECT ?1 UNION ALL SELECT i + 1 FROM n WHERE i < ?2)
        INSERT INTO b2b_documents (id, idempotency_key, kind, order_id, customer_id, business_date, draft,
                                   gross_total, status, attempts, requested_by, requested_at, issued_at, updated_at)
        SELECT printf('d%06d', i), printf('invoice:o%06d:0', i), IIF(i <= 1000 AND i % 100 = 0, 'waybill', 'invoice'),
               printf('o%06d', i), printf('c%04d', i % 50), '2026-01-01', '{"lines":[]}', 0,
               CASE WHEN i % 500 = 0 THEN 'queued' WHEN i % 97 = 0 THEN 'error' WHEN i % 7 = 0 THEN 'confirmed'
                    ELSE 'activated' END,
               0, 's', strftime('%Y-%m-%dT%H:%M:%fZ', 'now', printf('-%d minutes', i)),
               IIF(i % 500 = 0, NULL, strftime('%Y-%m-%dT%H:%M:%fZ', 'now', printf('-%d minutes', i - 5))), 'now'
          FROM n)sql",
                    from, to);
    });
  }));
}

/// The tax documents' ledger after years of trading. What the drain claims each minute and the pages that the
/// screens read go through their indexes: a ledger a hundred times longer costs them no more steps.
void measure_documents(const fs::path& venue, std::string_view at) {
  Device device(venue);
  auto& engine = device.engine();
  i64 steps = 0;
  observe_statements(engine, [&](const db::StatementCost& cost) { steps += cost.machine_steps; });
  const auto steps_of = [&](auto&& read) {
    steps = 0;
    must(read());
    return steps;
  };
  const auto unlease = [&] {
    must(engine.write_unlogged(
        [](db::Connection& db) { return db.run("UPDATE b2b_documents SET next_attempt_at = NULL"); }));
  };
  const auto reads = [&](Samples* claims) {
    i64 total = 0;
    for (int run = 0; run < 5; ++run) {
      unlease();
      total += steps_of([&] {
        return claims ? claims->time([&] { return engine::claim_b2b_batch(engine, 2); })
                      : engine::claim_b2b_batch(engine, 2);
      });
    }
    return total + steps_of([&] { return engine::list_b2b_documents(engine, {}, 100, 0); }) +
           steps_of([&] { return engine::list_b2b_documents(engine, {.status = B2bStatus::Error}, 10, 0); }) +
           steps_of([&] { return engine::list_b2b_documents(engine, {.kind = B2bKind::Waybill}, 100, 0); }) +
           steps_of([&] { return engine::b2b_documents_of_customer(engine, "c0042", 20); }) +
           steps_of([&] { return engine::list_b2b_reconcile_candidates(engine, 30, 10); });
  };
  add_documents(engine, 1, 1'000);
  const auto small = reads(nullptr);
  add_documents(engine, 1'001, 100'000);
  Samples claims;
  const auto large = reads(&claims);
  observe_statements(engine, nullptr);
  report(fmt::format("a claim of due tax documents among 100,000{}", at), claims.median(), "ms", 2);
  report(fmt::format("steps of claims and ledger pages, 100,000 tax documents against 1,000{}", at),
         static_cast<double>(large) / static_cast<double>(small), "×", 1.5,
         fmt::format("{} steps against {}", large, small));
}

/// The e-mail outbox of a venue that has sent 99,000 messages and has a thousand pending: the drain's claim,
/// against the same claim on a new venue beside it that holds only the thousand, in runs in turns; and the
/// ledger's pages, whole and filtered.
void measure_outbox(const fs::path& directory, std::string_view at) {
  Device device(directory);
  Floor floor(directory);
  const auto base_directory = directory.parent_path() / "outbox-without-history";
  fs::remove_all(base_directory);
  const ScopeExit remove_base([&] { fs::remove_all(base_directory); });
  build_venue(base_directory, 0);
  Device base(base_directory);
  // `from` to `to`, a minute apart. From row 99,001 on pending with a PDF, most of those held back on the
  // ladder, one in a hundred a purchase order and each to a guest; before that sent, to patrons. So each
  // filter below finds as much in the history as before it, and only a scan would pay for its length.
  const auto add_rows = [&](Device& to_device, i64 from, i64 to) {
    must(to_device.engine().write_unlogged([&](db::Connection& db) {
      return db.run(R"sql(
        WITH RECURSIVE n(i) AS (SELECT ?1 UNION ALL SELECT i + 1 FROM n WHERE i < ?2),
             r(i, kind, recipient) AS (
               SELECT i, IIF(i > 99000 AND i % 100 = 0, 'purchase_order', 'receipt'),
                      printf('%s%d@example.com', IIF(i > 99000, 'guest', 'patron'), i % 5000) FROM n)
        INSERT INTO email_outbox (id, idempotency_key, kind, subject_id, order_id, recipient, language, message,
                                  attachment, status, attempts, next_attempt_at, requested_by, requested_at, sent_at)
        SELECT printf('row-%08d', i), printf('%s:order-%d:original-roll:%s', kind, i, recipient), kind,
               printf('order-%d', i), printf('order-%d', i), recipient,
               'en', '{"subject":"Your receipt","text":"Thank you."}', IIF(i > 99000, zeroblob(20000), NULL),
               IIF(i > 99000, 'pending', 'sent'), 1, IIF(i > 99000 AND i <= 99800, '2999-01-01T00:00:00.000Z', NULL),
               'staff', strftime('%Y-%m-%dT%H:%M:%fZ', '2026-01-01', printf('+%d seconds', i * 60)),
               IIF(i > 99000, NULL, strftime('%Y-%m-%dT%H:%M:%fZ', '2026-01-01', printf('+%d seconds', i * 60 + 5)))
          FROM r)sql",
                    from, to);
    }));
  };
  i64 steps = 0;
  observe_statements(device.engine(), [&](const db::StatementCost& cost) { steps += cost.machine_steps; });
  // The pages that the outbox tab and a search by address read.
  const std::vector<EmailOutboxFilter> filters{{.status = EmailStatus::Pending},
                                               {.kind = EmailKind::PurchaseOrder},
                                               {.recipient = " Guest4242@Example.com "}};
  const auto filtered_pages = [&] {
    steps = 0;
    for (const auto& filter : filters) must(engine::list_email_outbox(device.engine(), filter, 100, 0));
    return steps;
  };
  const auto claim = [](Device& on) { return on.answer("email_outbox_next_batch", {{"limit", 5}}); };
  // The 200 rows that are due, those not held back on the ladder, are due again at the start of each run: a
  // run's claims take 100 of them.
  const auto due_again = [](Device& on) {
    must(on.engine().write_unlogged([](db::Connection& db) {
      return db.run("UPDATE email_outbox SET next_attempt_at = NULL WHERE next_attempt_at < '2999'");
    }));
  };
  add_rows(base, 99'001, 100'000);
  add_rows(device, 99'001, 100'000);
  const auto small = filtered_pages();
  add_rows(device, 1, 99'000);
  const auto large = filtered_pages();
  observe_statements(device.engine(), nullptr);
  constexpr int claims_per_run = 20;
  std::vector<RunPair> claim_runs;
  Samples with_history;
  for (int run = 0; run < runs_in_turns; ++run) {
    due_again(base);
    due_again(device);
    Samples ours, theirs;
    for (int turn = 0; turn < claims_per_run; ++turn) {
      in_turns(
          run,
          [&] {
            theirs.time([&] { return claim(base); });
            floor.measure();
          },
          [&] { ours.time([&] { return claim(device); }); });
    }
    claim_runs.push_back({ours.median(), theirs.median()});
    for (std::size_t at_claim = 0; at_claim < ours.size(); ++at_claim) with_history.add(ours.at(at_claim));
  }
  Samples pages, filtered;
  for (int run = 0; run < 20; ++run) {
    pages.time([&] {
      return device.answer("email_outbox_list", {{"filter", json::Object{}}, {"limit", 100}, {"offset", 0}});
    });
    filtered.time([&] {
      return device.answer(
          "email_outbox_list",
          {{"filter", json::Object{{"kind", "purchase_order"}}}, {"limit", 100}, {"offset", 0}});
    });
  }
  report_runs(
      fmt::format("the e-mail drain's claim of 5 among 100,000 rows{}, against 1,000 rows on a new venue",
                  at),
      claim_runs, 1.5);
  // Each claimed row is written again whole, its PDF with it: that, not the history, is what a claim costs.
  report(fmt::format("the e-mail drain's claim of 5 with 20 kB PDFs among 100,000 rows{}", at),
         with_history.median(), "ms", 25,
         fmt::format("a durable one-row transaction: {:.3f} ms", floor.timings.median()));
  report(fmt::format("the e-mail ledger's first page of 100 among 100,000 rows{}", at), pages.median(), "ms",
         20);
  report(fmt::format("the e-mail ledger's page of one kind among 100,000 rows{}", at), filtered.median(),
         "ms", 20);
  report(fmt::format(
             "steps of the e-mail ledger's pages by status, kind and recipient, 100,000 rows against 1,000{}",
             at),
         static_cast<double>(large) / static_cast<double>(small), "×", 1.5,
         fmt::format("{} steps against {}", large, small));
}

/// Bytes that nothing on the way can make smaller.
std::string random_text(std::size_t size, u64 seed) {
  std::mt19937_64 random{seed};
  std::string text(size, '\0');
  for (std::size_t at = 0; at + 8 <= size; at += 8) {
    const u64 word = random();
    std::memcpy(text.data() + at, &word, 8);
  }
  return text;
}

/// Six replicas each show six cameras as stills, asking the master for each picture once a second, while
/// the master's camera host publishes a fresh picture of each camera every second and four of them watch
/// a camera live through their own relays and the master's. The restreamer is a stand-in in this process that
/// sends a 640×480 stream's worth of media, 30 pieces of 6 kB a second, to each view. With `kept`, a copy of
/// a kept venue, that venue is the master.
void measure_cameras(const Venues& venues, const std::optional<fs::path>& kept, std::string_view at) {
  constexpr int replica_count = 6;
  constexpr int camera_count = 6;
  constexpr int view_count = 4;
  constexpr auto duration = 15s;
  const auto paired = venues.fresh();
  auto owned_master = std::make_unique<Device>(paired);
  auto owned_till = std::make_unique<Till>(*owned_master);
  // A replica counts as joined once it shows the open register.
  owned_till->open_register();
  switch_network(*owned_master, *owned_till, true);

  std::vector<fs::path> replica_directories;
  std::vector<std::unique_ptr<Device>> replicas;
  for (int number = 0; number < replica_count; ++number) {
    replica_directories.push_back(paired / fmt::format("replica-{}", number));
    replicas.push_back(std::make_unique<Device>(replica_directories.back()));
    join(*replicas.back(), *owned_master, *owned_till);
  }
  if (kept) {
    replicas.clear();
    switch_network(*owned_master, *owned_till, false);
    owned_till.reset();
    owned_master.reset();
    take_over_pairings(paired, *kept, replica_directories);
    owned_master = std::make_unique<Device>(*kept);
    owned_till = std::make_unique<Till>(*owned_master);
    owned_till->open_register();
    switch_network(*owned_master, *owned_till, true);
    for (const auto& replica : replica_directories) {
      replicas.push_back(std::make_unique<Device>(replica));
      while (replicas.back()->invoke("lan_status").string_or() != "live") std::this_thread::sleep_for(20ms);
    }
  }
  Device& master = *owned_master;
  Till& till = *owned_till;
  std::vector<std::string> cameras;
  for (int number = 0; number < camera_count; ++number) cameras.push_back(fmt::format("camera-{}", number));

  std::atomic<bool> stopping = false;
  const auto media = random_text(6 * 1024, 11);
  const auto restreamer = must(net::Server::start({}, [&](const net::Request&) {
    return net::Response{.websocket = [&](net::WebSocket& socket) {
      while (!stopping && socket.send_binary(media)) std::this_thread::sleep_for(33ms);
    }};
  }));
  const auto restreamer_url = fmt::format("http://127.0.0.1:{}", restreamer->port());

  const auto publish_all = [&](int round) {
    for (const auto& camera : cameras) {
      master.answer("camera_frame_publish", {{"key", camera},
                                             {"contentType", "image/jpeg"},
                                             {"bodyBase64", base64(random_text(60 * 1024, round))}});
    }
  };
  publish_all(0);
  const double alone_ms = selling_alone(till, 10s);

  std::atomic<i64> stills = 0;
  std::atomic<i64> media_bytes = 0;
  measure_selling_beside(
      fmt::format("six replicas poll six stills a second and four relayed views play{}", at), till,
      [&] {
        const auto until = Stopwatch::now() + duration;
        std::vector<std::jthread> load;
        load.emplace_back([&] {
          for (int round = 1; Stopwatch::now() < until; ++round) {
            publish_all(round);
            std::this_thread::sleep_for(1s);
          }
        });
        for (auto& replica : replicas) {
          load.emplace_back([&, &replica = *replica] {
            while (Stopwatch::now() < until) {
              for (const auto& camera : cameras) {
                if (!replica.invoke("camera_frame", {{"key", camera}}).is_null()) ++stills;
              }
              std::this_thread::sleep_for(1s);
            }
          });
        }
        for (int number = 0; number < view_count; ++number) {
          load.emplace_back([&, number] {
            const auto camera = cameras[static_cast<std::size_t>(number)];
            master.invoke("camera_stream_mark_ready", {{"key", camera}, {"baseUrl", restreamer_url}});
            // As a replica's live view plays: through its relay on the loopback interface, then the master's.
            const auto plan =
                replicas[static_cast<std::size_t>(number)]->invoke("camera_stream_relay", {{"key", camera}});
            auto view =
                must(net::WebSocket::connect(plan["wsUrl"].string_or(), {}, net::Trust::system_roots(), 5s));
            while (Stopwatch::now() < until) {
              const auto piece = view->receive(1s);
              if (!piece) return;
              if (*piece) media_bytes += static_cast<i64>((*piece)->data.size());
            }
          });
        }
      },
      alone_ms);
  stopping = true;
  const double seconds = std::chrono::duration<double>(duration).count();
  if (stills == 0 || media_bytes == 0)
    throw std::runtime_error("the cameras' load never reached the devices");
  // What the load came to, so that a sale measured beside less than was meant shows.
  fmt::print(
      "| what reached the devices meanwhile | {:.1f} stills/s of 36 asked, {:.0f} kB/s of media of 720 sent | | |\n",
      static_cast<double>(stills) / seconds, static_cast<double>(media_bytes) / seconds / 1024);
  std::fflush(stdout);
  switch_network(master, till, false);
  till.close_register();
}

/// Builds the kept venues that are missing, and says how long the ten million took when they were built.
void measure_build(const Venues& venues) {
  venues.of(100'000);
  venues.large();
  const auto decade = venues.decade();
  const auto seconds = parse_integer(trim(must(read_file(decade / "finished"))));
  if (!seconds) return;  // Built before builds kept their time.
  report("building ten million events through the engine, when it was built",
         static_cast<double>(*seconds) / 60, "min", 20,
         fmt::format("{} events", Device(decade).engine().head().seq));
}

/// Keeps the write-ahead log of each command of one sale on a copy of the large venue in `<root>/pages`, as
/// `<command>.wal`, to see which pages each command writes.
void keep_pages(const Venues& venues) {
  const auto copy = venues.trading();
  const auto& directory = copy.directory;
  Device device(directory);
  Till till(device);
  till.open_register();
  till.sell();
  const auto kept = venues.root / "pages";
  fs::create_directories(kept);
  auto& engine = device.engine();
  const auto wal = directory / "tessaron.db-wal";
  const auto submit = [&](const std::string& type, json::Object payload) {
    must(engine.write_unlogged(
        [](db::Connection& db) { return db.run_script("PRAGMA wal_checkpoint(TRUNCATE)"); }));
    auto events = till.submit(type, std::move(payload));
    fs::copy_file(wal, kept / (type + ".wal"), fs::copy_options::overwrite_existing);
    return events;
  };
  const auto order_id =
      *submit("order.open",
              {{"orderType", "dine_in"}, {"channel", "dine_in"}, {"brand", "house"}, {"tableId", "t1"}})
           .front()
           .order_id;
  submit("item.add", {{"orderId", order_id},
                      {"brand", "house"},
                      {"catalogItemId", "item-7"},
                      {"qty", 1},
                      {"unitPriceMinor", 500}});
  submit("item.add", {{"orderId", order_id},
                      {"brand", "house"},
                      {"catalogItemId", "item-4000"},
                      {"qty", 1},
                      {"unitPriceMinor", 150}});
  // More of them, each kept as item.add-N.wal, to see how often each tree splits.
  for (int line = 0; line < 24; ++line) {
    submit("item.add", {{"orderId", order_id},
                        {"brand", "house"},
                        {"catalogItemId", fmt::format("item-{}", 11 + line * 197)},
                        {"qty", 1},
                        {"unitPriceMinor", 150 + (11 + line * 197) % 40 * 50}});
    fs::rename(kept / "item.add.wal", kept / fmt::format("item.add-{}.wal", line));
  }
  submit("item.add", {{"orderId", order_id},
                      {"brand", "house"},
                      {"catalogItemId", "item-4000"},
                      {"qty", 1},
                      {"unitPriceMinor", 150}});
  const auto ticket_id = submit("order.send", {{"orderId", order_id}}).front().payload["ticketId"];
  submit("ticket.bump", {{"ticketId", ticket_id}, {"to", "ready"}});
  submit("tender.apply", {{"orderId", order_id}, {"method", "card"}, {"amountMinor", 650}});
  fs::copy_file(directory / "tessaron.db", kept / "tessaron.db", fs::copy_options::overwrite_existing);
}

/// Microseconds since `start` on this thread's processor clock.
double processor_us_since(const timespec& start) {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec - start.tv_sec) * 1e6 +
         static_cast<double>(now.tv_nsec - start.tv_nsec) / 1e3;
}

/// A thousand item.adds, four to an order that is paid in full after them, with the time from each
/// statement's end to the next one's summed by the statement, for the item.adds and for the tenders that
/// close the orders, and each command's time on the processor: on a busy machine the processor's time moves
/// far less than the clock's.
void time_item_adds(Device& device, Till& till) {
  // By statement: the time, and how many ran.
  using Spent = std::map<std::string, std::pair<double, int>>;
  Spent adding;
  Spent closing;
  Spent* spent = nullptr;
  auto last = std::chrono::steady_clock::now();
  const auto observe = [&](std::function<void(const db::StatementCost&)> observer) {
    must(device.engine().write_unlogged([&](db::Connection& db) -> Result<> {
      db.observe(std::move(observer));
      return {};
    }));
  };
  observe([&](const db::StatementCost& cost) {
    if (!spent) return;
    const auto now = std::chrono::steady_clock::now();
    auto& [us, count] = (*spent)[replace_all(cost.sql.substr(0, 90), "\n", " ")];
    us += std::chrono::duration<double, std::micro>(now - last).count();
    ++count;
    last = now;
  });
  // Each command of `type`, its statements counted in `into`, and its processor's time in `processor`.
  const auto timed = [&](Spent& into, Samples& processor, const std::string& type, json::Object payload) {
    timespec start{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
    spent = &into;
    last = std::chrono::steady_clock::now();
    till.submit(type, std::move(payload));
    into["(after the last statement)"].first +=
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - last).count();
    spent = nullptr;
    processor.add(processor_us_since(start));
  };
  constexpr int orders = 250;
  constexpr int lines = 4;
  Samples adds;
  Samples closes;
  for (int order = 0; order < orders; ++order) {
    const auto order_id =
        *till.submit(
                 "order.open",
                 {{"orderType", "dine_in"}, {"channel", "dine_in"}, {"brand", "house"}, {"tableId", "t1"}})
             .front()
             .order_id;
    i64 total_minor = 0;
    for (int line = 0; line < lines; ++line) {
      // The tracked part of the bench's menu, at the prices that it sets.
      const auto item = line * 7 + order % 50;
      const i64 price_minor = 150 + item % 40 * 50;
      total_minor += price_minor;
      timed(adding, adds, "item.add",
            {{"orderId", order_id},
             {"brand", "house"},
             {"catalogItemId", fmt::format("item-{}", item)},
             {"qty", 1},
             {"unitPriceMinor", price_minor}});
    }
    timed(closing, closes, "tender.apply",
          {{"orderId", order_id}, {"method", "card"}, {"amountMinor", total_minor}});
  }
  observe(nullptr);
  const auto print = [](const Spent& spent, int commands) {
    for (const auto& [sql, time] : spent)
      fmt::print("{:8.1f} µs {:4.1f}×  {}\n", time.first / commands,
                 static_cast<double>(time.second) / commands, sql);
  };
  print(adding, orders * lines);
  fmt::print("{:.1f} µs of processor an item.add at the median\n\n", adds.median());
  print(closing, orders);
  fmt::print("{:.1f} µs of processor a tender.apply that closes its order, at the median\n", closes.median());
}

/// What each command and read of a sale takes on a copy of the large venue with nothing made durable: the
/// engine's own work, without the disk's.
void measure_work(const Venues& venues) {
  const auto copy = venues.trading();
  Device device(copy.directory);
  must(device.engine().write_unlogged(
      [](db::Connection& db) { return db.run_script("PRAGMA synchronous = OFF"); }));
  Till till(device);
  till.open_register();
  for (int sale = 0; sale < 500; ++sale) till.sell();
  for (const auto& [name, samples] : till.timings)
    fmt::print("| {}, with nothing made durable | {:.3f} ms | | |\n", name, samples.median());
  if (std::getenv("TESSARON_BENCH_STATEMENT_TIMES")) time_item_adds(device, till);
  if (!std::getenv("TESSARON_BENCH_STATEMENTS")) return;
  // The statements that one item.add runs on the writer.
  const auto order_id =
      *till.submit("order.open",
                   {{"orderType", "dine_in"}, {"channel", "dine_in"}, {"brand", "house"}, {"tableId", "t1"}})
           .front()
           .order_id;
  std::map<std::string, i64> texts;
  must(device.engine().write_unlogged([&](db::Connection& db) -> Result<> {
    db.observe([&](const db::StatementCost& cost) { ++texts[std::string(cost.sql.substr(0, 100))]; });
    return {};
  }));
  till.submit("item.add", {{"orderId", order_id},
                           {"brand", "house"},
                           {"catalogItemId", "item-7"},
                           {"qty", 1},
                           {"unitPriceMinor", 500}});
  must(device.engine().write_unlogged([&](db::Connection& db) -> Result<> {
    db.observe(nullptr);
    return {};
  }));
  i64 total = 0;
  for (const auto& [sql, count] : texts) {
    total += count;
    fmt::print("{} {}\n", count, replace_all(sql, "\n", " "));
  }
  fmt::print("{} statements\n", total);
}

/// What a terminal does with each event that it is sent while fifty terminals sell: fifty orders stay open
/// with four tracked lines each, as one on each terminal would, while the master sells beside them. A copy of
/// the venue as it was before applies the master's events one transaction each, as a replica applies what it
/// is sent, with nothing made durable.
void measure_applying(const Venues& venues) {
  constexpr int open_orders = 50;
  const auto master_directory = venues.fresh();
  const auto replica_directory = venues.root / "applying";
  const auto batched_directory = venues.root / "applying-batched";
  fs::remove_all(replica_directory);
  fs::remove_all(batched_directory);
  fs::copy(master_directory, replica_directory, fs::copy_options::recursive);
  fs::copy(master_directory, batched_directory, fs::copy_options::recursive);
  auto replica = must(engine::open_venue_database(app::database_file_name(replica_directory)));
  must(replica.run_script("PRAGMA synchronous = OFF"));
  const auto [epoch, head] = must(replica.one<std::pair<i64, i64>>(
      "SELECT epoch, MAX(seq) FROM order_events GROUP BY epoch ORDER BY epoch DESC LIMIT 1"));

  {
    Device master(master_directory);
    Till till(master);
    till.open_register();
    open_orders_of_four_lines(till, open_orders, false);
    for (int sale = 0; sale < 300; ++sale) till.sell(false);
  }
  auto master = must(engine::open_venue_database(app::database_file_name(master_directory)));
  const auto events = must(projection::log_events_after(master, epoch, head, 1'000'000));

  SamplesByName timings;
  Samples all;
  for (const auto& event : events) {
    all.time([&] {
      return timings[event.type].time([&] {
        must(replica.transaction([&] { return projection::store_event(replica, event, "", ""); }));
      });
    });
  }
  fmt::print(
      "| a terminal applying an event, {} orders open, with nothing made durable | {:.3f} ms | | {} events |\n",
      open_orders, all.median(), all.size());
  for (const auto& [type, samples] : timings) {
    if (samples.size() < 100) continue;
    fmt::print(
        "| a terminal applying {}, {} orders open, with nothing made durable | {:.3f} ms | | "
        "99th percentile {:.3f} ms |\n",
        type, open_orders, samples.median(), samples.percentile(99));
  }
  // As a terminal's stream applies them while fifty sell: what came together, one transaction for each
  // group with the cursor that it reaches, in the replica's own store.
  constexpr std::size_t group = 22;
  const auto batched_file = app::database_file_name(batched_directory);
  auto batched = must(engine::open_venue_database(batched_file));
  must(batched.run_script("PRAGMA synchronous = OFF"));
  must(db::write_sync_state(batched, db::SyncKey::replica_cursor, fmt::format("{}:{}", epoch, head)));
  // TESSARON_BENCH_STATEMENT_TIMES=1 also sums for the groups, by statement, the time from the end of the
  // one before it.
  std::map<std::string, std::pair<double, i64>> spent;
  auto last = std::chrono::steady_clock::now();
  if (std::getenv("TESSARON_BENCH_STATEMENT_TIMES")) {
    batched.observe([&](const db::StatementCost& cost) {
      const auto now = std::chrono::steady_clock::now();
      auto& [us, count] = spent[replace_all(cost.sql.substr(0, 110), "\n", " ")];
      us += std::chrono::duration<double, std::micro>(now - last).count();
      ++count;
      last = now;
    });
  }
  const auto store = must(lan::ReplicaStore::open(batched_file, std::move(batched)));
  // The log's file keeps the largest that it has been: it starts again from its beginning in place.
  const auto log_file = fs::path(batched_file.string() + "-wal");
  Samples per_event;
  for (std::size_t at = 0; at < events.size(); at += group) {
    const std::span<const Event> some(events.data() + at, std::min(group, events.size() - at));
    const auto start = Stopwatch::now();
    last = std::chrono::steady_clock::now();
    const auto taken = must(store->apply_events(some));
    per_event.add(ms_since(start) / static_cast<double>(some.size()));
    if (std::ranges::count(taken, lan::ReplicaStore::Arrival::Applied) != std::ssize(some))
      throw std::runtime_error("the replica's store did not apply every event of a group");
  }
  fmt::print(
      "| a terminal applying an event in groups of {}, {} orders open, with nothing made durable | {:.3f} ms | | "
      "{} groups, the log at most {} pages |\n",
      group, open_orders, per_event.median(), per_event.size(),
      fs::exists(log_file) ? fs::file_size(log_file) / (4096 + 24) : 0);
  for (const auto& [sql, cost] : spent) {
    fmt::print("{:8.2f} µs {:6.2f} a time  {}\n", cost.first / static_cast<double>(events.size()),
               static_cast<double>(cost.second) / static_cast<double>(events.size()), sql);
  }
}

/// What the later capabilities ask of a master that holds a decade of trade, or a million events, on one copy
/// of it: the decade's is 12 GB, so it is made once for them all and removed at the end.
void measure_capabilities(const Venues& venues, i64 events) {
  const auto copy = venues.trading(events);
  const auto& venue = copy.directory;
  const std::string at = events == 10'000'000 ? ", ten million events" : ", a million events";
  // `TESSARON_BENCH_ROWS=films,cameras` runs only those of them.
  const char* chosen = std::getenv("TESSARON_BENCH_ROWS");
  const auto rows = split(chosen ? chosen : "", ',');
  const auto wanted = [&](std::string_view row) {
    return !chosen || std::ranges::find(rows, row) != rows.end();
  };
  if (wanted("films")) measure_films(venues, venue, at);
  if (wanted("cameras")) measure_cameras(venues, venue, at);
  if (wanted("assistant")) measure_assistant(venue, at);
  if (wanted("outbox")) measure_outbox(venue, at);
  if (wanted("documents")) measure_documents(venue, at);
  if (wanted("stock")) measure_stock(venue, at);
}

const std::map<std::string_view, void (*)(const Venues&)> measurements{
    {"work", measure_work},
    {"applying", measure_applying},
    {"pages", keep_pages},
    {"build", measure_build},
    {"till", measure_till},
    {"reports", measure_reports},
    {"tallies", check_tallies},
    {"background", measure_background_work},
    {"fill", measure_first_fill},
    {"snapshot", measure_snapshot},
    {"replication", measure_replication},
    {"terminals", [](const Venues& venues) { measure_terminals(venues.fresh()); }},
    {"clients", [](const Venues& venues) { measure_light_clients(venues.fresh()); }},
    {"flood", [](const Venues& venues) { measure_flood(venues.fresh()); }},
    {"wire", [](const Venues& venues) { measure_wire(venues.fresh()); }},
    {"films", [](const Venues& venues) { measure_films(venues, std::nullopt, ""); }},
    {"cameras", [](const Venues& venues) { measure_cameras(venues, std::nullopt, ""); }},
    {"catalog", measure_catalog},
    {"assistant", [](const Venues& venues) { measure_assistant(venues.trading().directory, ""); }},
    {"documents", [](const Venues& venues) { measure_documents(venues.fresh(), ""); }},
    {"stock", [](const Venues& venues) { measure_stock(venues.fresh(), ""); }},
    {"held", measure_held},
    {"decade", [](const Venues& venues) { measure_capabilities(venues, 10'000'000); }},
    {"million", [](const Venues& venues) { measure_capabilities(venues, 1'000'000); }},
    {"rebuild", measure_rebuild},
    {"archive", measure_archive},
    {"outbox", [](const Venues& venues) { measure_outbox(venues.fresh(), ""); }},
    {"rest", measure_rest},
    {"update", measure_update}};

}  // namespace
}  // namespace tessaron::bench

int main(int argc, char** argv) try {
  using namespace tessaron;
  if (argc == 4 && std::string_view(argv[2]) == "kiosk") {
    log::set_level(log::Level::Error);
    bench::run_kiosk_join(argv[1], argv[3]);
    return 0;
  }
  if (argc == 4 && std::string_view(argv[2]) == "kiosks") {
    log::set_level(log::Level::Error);
    bench::run_kiosks(argv[1], argv[3]);
    return 0;
  }
  if (argc == 4 && std::string_view(argv[2]) == "terminal") {
    log::set_level(log::Level::Error);
    bench::run_terminal(argv[1], argv[3]);
    return 0;
  }
  if (argc >= 4 && std::string_view(argv[2]) == "light-clients") {
    log::set_level(log::Level::Error);
    bench::run_light_clients(argv[1], {argv + 3, argv + argc});
    return 0;
  }
  if (argc >= 4 && std::string_view(argv[2]) == "follower") {
    log::set_level(log::Level::Error);
    bench::run_following_terminal(argv[1], {argv + 3, argv + argc});
    return 0;
  }
  if (argc >= 4 && std::string_view(argv[2]) == "seller") {
    log::set_level(log::Level::Error);
    bench::run_selling_terminal(argv[1], {argv + 3, argv + argc});
    return 0;
  }
  if (argc >= 5 && std::string_view(argv[2]) == "guest") {
    log::set_level(log::Level::Error);
    bench::run_guest(argv[1], {argv + 3, argv + argc});
    return 0;
  }
  if (argc == 4 && std::string_view(argv[2]) == "venue") {
    log::set_level(log::Level::Error);
    bench::build_venue(fs::path(argv[1]) / argv[3], std::stoll(argv[3]));
    return 0;
  }
  if (argc != 3 || !bench::measurements.contains(argv[2]))
    throw std::invalid_argument("usage: tessaron-bench <directory> <measurement>");
  log::set_level(log::Level::Error);
  bench::measurements.at(argv[2])({argv[1]});
} catch (const std::exception& problem) {
  fmt::print(stderr, "{}\n", problem.what());
  return 1;
}
