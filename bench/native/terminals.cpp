/*
 * Measures how a master bears fifty sellers at once, first as full terminals in a process each,
 * then as light clients sharing one process. The `measure_` functions run the master and print the
 * table's rows; the `run_` functions are the bodies of the child processes. Parent and child meet
 * through files: a child writes `ready` once it is paired, then waits for the shared `go` file, so
 * that setup stays out of the timing. Results come back as the last lines of the child's output,
 * so the order of words there must match what the parent reads.
 */
#include "terminals.h"

#include <unistd.h>

#include <sys/resource.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "base/text.h"
#include "base/version.h"
#include "child.h"
#include "floor.h"
#include "lan/replica/first_contact.h"
#include "lan/replica/master_client.h"
#include "network.h"
#include "report.h"

namespace tessaron::bench {
namespace {

using namespace std::chrono_literals;

constexpr int terminal_count = 50;
// With five sales a second, beats fall every 200 ms from 0 to 20 s, both ends included: up to 101
// sales a terminal.
constexpr int seconds_selling = 20;
/// Nine commands to a sale: 50 terminals at five sales a second each offer the master 2,250 a second.
constexpr double sales_per_second = 5;

/// How a light client speaks to the master as the paired device that it is.
struct LightClientAccess {
  RECORD(LightClientAccess);
  FIELD(std::string, device_id);
  FIELD(std::string, device_token);
  FIELD(std::optional<std::string>, cert_sha256);
};

/// What the process of the light clients is told: where the master is, who sells, from which event the
/// streams follow, and each client's pairing.
struct LightClients {
  // Travels as JSON: `measure_light_clients` writes it to `plan.json` and `run_light_clients`
  // reads it back. It holds the clients' device tokens, and the file goes when the run's directory
  // is removed.
  RECORD(LightClients);
  FIELD(std::string, master_url);
  FIELD(std::string, staff_id);
  FIELD(i64, epoch);
  FIELD(i64, seq);
  FIELD(std::vector<LightClientAccess>, clients);
};

/// The processor time that this process has had, user and system, in seconds.
double processor_seconds() {
  // `RUSAGE_SELF` covers all threads of the process, so the figure can grow faster than the clock.
  // Seconds and microseconds are added: 3 s and 250000 µs give 3.25.
  rusage used{};
  getrusage(RUSAGE_SELF, &used);
  const auto seconds = [](const timeval& time) {
    return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6;
  };
  return seconds(used.ru_utime) + seconds(used.ru_stime);
}

/// The lines that a child printed last, whatever its libraries printed before them.
std::vector<std::string> last_lines(Child& child, std::size_t count) {
  const auto told = child.finish();
  // Trimmed first, so that the newline that ends the output does not count as a last, empty line.
  const auto said = trim(told);
  const auto lines = split(said, '\n');
  if (lines.size() < count) throw std::runtime_error("a process of the bench said " + told);
  std::vector<std::string> last;
  // Copied into strings of their own, as `told` ends with this function. Of five lines and a
  // `count` of 2, the fourth and fifth are returned, in that order.
  for (auto line = lines.end() - static_cast<std::ptrdiff_t>(count); line != lines.end(); ++line)
    last.emplace_back(*line);
  return last;
}

void wait_until_ready(Child& child, const fs::path& ready, std::string_view what) {
  while (!fs::exists(ready)) {
    // Without this check, a child that fails during its setup would leave the parent waiting for a
    // file that never comes.
    if (child.ended())
      throw std::runtime_error(fmt::format("{} ended {} before it began", what, child.ending()));
    std::this_thread::sleep_for(20ms);
  }
}

}  // namespace

// Pairs the terminals in turn, releases them together and pools what they report. The master lives
// in this process, while each terminal is a `Child` with a directory of its own.
void measure_terminals(const fs::path& venue) {
  Device master(venue);
  Till till(master);
  till.open_register();
  switch_network(master, till, true);

  // `/dev/shm` is held in memory, so the terminals' own files do not compete with the master for
  // its disk. The process id keeps runs at the same time apart, and what an earlier process of
  // that id left is cleared first.
  const auto root = fs::path("/dev/shm") / fmt::format("terminals-{}", getpid());
  fs::remove_all(root);
  fs::create_directories(root);
  // Declared before `terminals`, so on every way out, exceptions included, the directories go
  // after the `Child` objects have been destroyed.
  const ScopeExit remove_terminals([&] { fs::remove_all(root); });
  const auto go = root / "go";

  // One after another: a new pairing code puts the one before out of use.
  std::vector<std::unique_ptr<Child>> terminals;
  for (int number = 0; number < terminal_count; ++number) {
    const auto directory = root / std::to_string(number);
    terminals.push_back(std::make_unique<Child>(
        directory,
        std::vector<std::string>{"seller", pairing_code(master, till), go.string(),
                                 std::to_string(seconds_selling), fmt::format("{}", sales_per_second)}));
    // Waiting inside the loop is what keeps the order: the next code is made only after this
    // terminal has joined and so used its own.
    while (!fs::exists(directory / "ready")) {
      if (terminals.back()->ended())
        throw std::runtime_error(
            fmt::format("terminal {} ended {} before it sold", number, terminals.back()->ending()));
      std::this_thread::sleep_for(20ms);
    }
  }
  // Only the file's existence matters. The terminals look for it every 10 ms, so they start within
  // about that time of one another.
  must(write_file_atomically(go, ""));

  double commands_per_second = 0;
  i64 commands = 0;
  Samples sales;
  for (auto& terminal : terminals) {
    // The last lines: whatever the terminal's libraries print comes before them.
    const auto told = terminal->finish();
    const auto said = trim(told);
    const auto lines = split(said, '\n');
    // `run_selling_terminal` ends with two lines: the acknowledged commands and the seconds, then
    // the time of each sale in milliseconds.
    if (lines.size() < 2 || split(lines[lines.size() - 2], ' ').size() != 2)
      throw std::runtime_error("a terminal said " + told);
    const auto counts = split(lines[lines.size() - 2], ' ');
    const auto done = parse_integer(counts.at(0));
    const auto seconds = std::stod(std::string(counts.at(1)));
    if (!done || seconds <= 0) throw std::runtime_error("a terminal's count does not read");
    commands += *done;
    // Rates are added up, each over its terminal's own clock, as the terminals do not start and
    // stop together. One with 900 commands in 20 s adds 45 a second, and fifty such make 2,250.
    commands_per_second += static_cast<double>(*done) / seconds;
    for (const auto sale : split(lines.back(), ' ')) sales.add(std::stod(std::string(sale)));
  }
  report_at_least(
      fmt::format("{} terminals selling at once over TLS, acknowledged commands a second", terminal_count),
      commands_per_second, "/s", 2000,
      fmt::format("{} commands in {} s, {:.0f} a second offered", commands, seconds_selling,
                  terminal_count * sales_per_second * 9));
  // The percentile is taken over the sales of all terminals together, not per terminal. With 5,050
  // sales, its index in sorted order is 5049 * 99 / 100 = 4998, which leaves 51 sales above it.
  report(fmt::format("a sale on one of {} terminals selling at once, 99th percentile", terminal_count),
         sales.percentile(99), "ms", 25,
         fmt::format("{} sales, median {:.1f} ms, worst {:.1f} ms", sales.size(), sales.median(),
                     sales.percentile(100)));
  switch_network(master, till, false);
  till.close_register();
}

// The arguments follow `seller` in the parent's list: pairing code, path of the `go` file, seconds
// to sell and sales a second. A missing one throws from `at`.
void run_selling_terminal(const fs::path& directory, const std::vector<std::string>& arguments) {
  const auto& code = arguments.at(0);
  const fs::path go = arguments.at(1);
  const auto duration = std::chrono::duration<double>(std::stod(arguments.at(2)));
  const auto period = std::chrono::duration_cast<Stopwatch::duration>(
      std::chrono::duration<double>(1 / std::stod(arguments.at(3))));

  // `TESSARON_BENCH_TERMINALS_NICE=N` runs the terminals at that niceness, nearer to terminals on machines of
  // their own, whose applying takes no core from the master's writer.
  if (const char* niceness = std::getenv("TESSARON_BENCH_TERMINALS_NICE")) ::nice(std::atoi(niceness));
  // Built after the niceness is set, since on Linux a new thread takes the niceness of the thread
  // that starts it.
  Device terminal(directory);
  join(terminal, code);
  Till till(terminal, Till::Lane::ThroughMaster);
  must(write_file_atomically(directory / "ready", ""));
  while (!fs::exists(go)) std::this_thread::sleep_for(10ms);

  Samples sales;
  const auto start = Stopwatch::now();
  // Each sale starts on its beat, or at once when the one before ran past it.
  for (auto beat = start; Stopwatch::now() < start + duration; beat += period) {
    // Beats are counted from `start`, not from the end of the last sale, so delays do not add up.
    // If the sale at 0 ms takes 350 ms, the one due at 200 starts at 350 and the next is back on
    // its beat at 400.
    std::this_thread::sleep_until(beat);
    // The time runs from the sale's actual start, so lateness against the beat is not part of it.
    sales.time([&] { till.sell(); });
  }
  // The time really taken, which includes a sale that was still running when `duration` was over.
  const double seconds = ms_since(start) / 1000;
  fmt::print("{} {:.3f}\n", till.acknowledged, seconds);
  std::vector<std::string> times;
  for (std::size_t at = 0; at < sales.size(); ++at) times.push_back(fmt::format("{:.3f}", sales.at(at)));
  // The qualifier is needed: plain `join` would find the bench's own functions, which pair
  // terminals.
  fmt::print("{}\n", tessaron::join(times, " "));
}

// Sets the light clients against a full terminal that follows the same events, and against the
// bare commit. The clients are paired here, and their process is given finished credentials in the
// plan.
void measure_light_clients(const fs::path& venue) {
  Device master(venue);
  Till till(master);
  till.open_register();
  switch_network(master, till, true);
  const auto address = fmt::format("https://127.0.0.1:{}", lan_port());

  const auto root = fs::path("/dev/shm") / fmt::format("light-clients-{}", getpid());
  fs::remove_all(root);
  fs::create_directories(root);
  const ScopeExit remove_clients([&] { fs::remove_all(root); });
  const auto go = root / "go";

  // One terminal that applies what the clients sell, as every terminal of the venue would, to learn what
  // following that rate costs it.
  Child follower(root / "follower",
                 {"follower", pairing_code(master, till), go.string(), std::to_string(seconds_selling)});
  // The follower must have joined before the loop below makes new codes, as the first of them
  // would void the follower's.
  wait_until_ready(follower, root / "follower" / "ready", "the following terminal");

  LightClients plan{.master_url = address, .staff_id = till.staff_id()};
  // No stop is ever requested, so its token never cancels a pairing.
  const std::stop_source never;
  for (int number = 0; number < terminal_count; ++number) {
    const auto paired = must(lan::pair_with_master(address,
                                                   {.code = pairing_code(master, till),
                                                    .device_name = fmt::format("light client {}", number),
                                                    .role = "terminal",
                                                    .app_version = std::string(app_version())},
                                                   never.get_token()));
    plan.clients.push_back({paired.device_id, paired.device_token, paired.cert_sha256});
  }
  // Read after the last pairing and before any sale, so the streams follow from the point where
  // selling begins.
  const auto head = master.engine().head();
  plan.epoch = head.epoch;
  plan.seq = head.seq;
  must(write_file_atomically(root / "plan.json", json::to_text(plan)));

  // The bare durable commit of the same run, on the master's disk, before and after the selling.
  Floor floor(venue);
  for (int row = 0; row < 200; ++row) floor.measure();

  Child clients(root / "clients", {"light-clients", (root / "plan.json").string(), go.string(),
                                   std::to_string(seconds_selling), fmt::format("{}", sales_per_second)});
  wait_until_ready(clients, root / "clients" / "ready", "the light clients");
  must(write_file_atomically(go, ""));
  const auto first_seq = master.engine().head().seq;

  // The clients are waited for first, so the head read next includes all they sold. The second lot
  // of floor rows waits for the follower too, so that neither process disturbs it.
  const auto sold = last_lines(clients, 2);
  const auto events = master.engine().head().seq - first_seq;
  const auto counts = split(sold.at(0), ' ');
  const auto follower_said = last_lines(follower, 1);
  const auto followed = split(follower_said.at(0), ' ');
  for (int row = 0; row < 200; ++row) floor.measure();
  if (counts.size() != 4 || followed.size() != 2)
    throw std::runtime_error(
        fmt::format("the clients' counts do not read: {} / {}", sold.at(0), follower_said.at(0)));
  const auto commands = std::stoll(std::string(counts.at(0)));
  const auto seconds = std::stod(std::string(counts.at(1)));
  const auto frames = std::stoll(std::string(counts.at(2)));
  const auto kilobytes = std::stod(std::string(counts.at(3))) / 1000;
  Samples times;
  for (const auto time : split(sold.at(1), ' ')) times.add(std::stod(std::string(time)));

  // One process sold for all clients on one clock, so the total is divided once rather than rates
  // being added up.
  report_at_least(
      fmt::format("{} light clients over TLS, a terminal's commands each, their streams read: acknowledged "
                  "commands a second",
                  terminal_count),
      static_cast<double>(commands) / seconds, "/s", 2000,
      fmt::format("{} commands in {:.1f} s, {:.0f} a second offered; {:.0f} frames and {:.0f} kB a second on "
                  "the streams",
                  commands, seconds, terminal_count * sales_per_second * 9,
                  static_cast<double>(frames) / seconds, kilobytes / seconds));
  // Printed directly, with the last two cells empty, because this row has no limit to meet. The
  // times are of single commands, not of whole sales as in `measure_terminals`.
  fmt::print(
      "| a command of {} light clients, 99th percentile, against the same run's bare durable commit | {:.2f} ms "
      "(median {:.2f} ms, worst {:.1f} ms; the commit's median {:.3f} ms, 99th percentile {:.3f} ms) | | |\n",
      terminal_count, times.percentile(99), times.median(), times.percentile(100), floor.timings.median(),
      floor.timings.percentile(99));
  // Processor seconds over elapsed seconds: 3 s in 20 s is 15 %. Work on several threads can take
  // it above 100 %.
  const auto share = std::stod(std::string(followed.at(0))) / std::stod(std::string(followed.at(1)));
  fmt::print(
      "| a terminal following that rate, its share of one core | {:.1f} % ({:.1f} s of processor in "
      "{:.1f} s, of {} events) | | |\n",
      share * 100, std::stod(std::string(followed.at(0))), std::stod(std::string(followed.at(1))), events);
  std::fflush(stdout);
  switch_network(master, till, false);
  till.close_register();
}

void run_light_clients(const fs::path& directory, const std::vector<std::string>& arguments) {
  const auto plan = must(json::from_text<LightClients>(must(read_file(arguments.at(0)))));
  const fs::path go = arguments.at(1);
  const auto duration = std::chrono::duration<double>(std::stod(arguments.at(2)));
  const auto period = std::chrono::duration_cast<Stopwatch::duration>(
      std::chrono::duration<double>(1 / std::stod(arguments.at(3))));
  fs::create_directories(directory);

  // Members are destroyed in reverse order, so the till goes before the link to which its callback
  // points.
  struct Client {
    std::unique_ptr<lan::MasterClient> link;
    std::unique_ptr<net::WebSocket> stream;
    std::unique_ptr<Till> till;
  };
  std::vector<Client> clients;
  for (const auto& access : plan.clients) {
    auto link = std::make_unique<lan::MasterClient>(lan::MasterAccess{
        .base_url = plan.master_url,
        .device_id = access.device_id,
        .device_token = access.device_token,
        .cert_sha256 = access.cert_sha256,
    });
    int refused = 0;
    auto stream = must(link->open_stream(refused));
    // Epoch and sequence together tell the master what this client already has. Its answer must
    // come within five seconds and is handed to the link before the till posts anything.
    const ClientHello hello{.type = "hello",
                            .device_id = access.device_id,
                            .last_epoch = plan.epoch,
                            .last_seq = plan.seq,
                            .app_version = std::string(app_version())};
    must(stream->send(json::to_value(hello).dump()));
    const auto answered = must(stream->receive(5s));
    if (!answered) throw std::runtime_error("the master sent no hello");
    link->remember_hello(must(json::from_text<MasterHello>(answered->data)));
    // A plain pointer, because `link` itself is moved into `clients` below; the object it points
    // to stays where it is.
    auto* posting = link.get();
    auto till = std::make_unique<Till>(
        [posting](const Command& command) { return must(posting->post_command(command)).events; },
        plan.staff_id);
    clients.push_back({std::move(link), std::move(stream), std::move(till)});
  }
  must(write_file_atomically(directory / "ready", ""));
  while (!fs::exists(go)) std::this_thread::sleep_for(10ms);

  // Each stream is read as it comes, and nothing of it applied: a light client's whole cost to the master.
  std::atomic<bool> selling = true;
  std::atomic<i64> frames = 0;
  std::atomic<i64> bytes = 0;
  std::vector<std::jthread> readers;
  for (auto& client : clients) {
    // The stream's pointer is captured by value, since `client` names another element on the next
    // turn.
    readers.emplace_back([&, stream = client.stream.get()] {
      while (selling) {
        // The short timeout lets a quiet stream notice within about 200 ms that `selling` has
        // turned false. An error ends the whole process, as an exception that leaves a thread
        // terminates it, so no figures are printed.
        const auto received = stream->receive(200ms);
        if (!received) throw std::runtime_error("a stream ended: " + received.error().message);
        if (!*received) continue;
        ++frames;
        bytes += static_cast<i64>((*received)->data.size());
      }
    });
  }
  // Shared by all sellers, so their beats coincide: up to fifty sales begin together every 200 ms.
  const auto start = Stopwatch::now();
  {
    // The threads are joined where this block ends, so the seconds are taken only after the last
    // sale is done.
    std::vector<std::jthread> sellers;
    for (auto& client : clients) {
      sellers.emplace_back([&, till = client.till.get()] {
        // Each sale starts on its beat, or at once when the one before ran past it.
        for (auto beat = start; Stopwatch::now() < start + duration; beat += period) {
          std::this_thread::sleep_until(beat);
          till->sell(false);
        }
      });
    }
  }
  const double seconds = ms_since(start) / 1000;
  selling = false;
  // Clearing joins the readers, so the counts of frames and bytes are final before they are
  // printed.
  readers.clear();

  i64 acknowledged = 0;
  std::vector<std::string> times;
  // Read without a lock, as the sellers have been joined. The times of all command types go into
  // one list.
  for (const auto& client : clients) {
    acknowledged += client.till->acknowledged;
    for (const auto& [type, samples] : client.till->timings)
      for (std::size_t at = 0; at < samples.size(); ++at)
        times.push_back(fmt::format("{:.3f}", samples.at(at)));
  }
  // Four words, which the parent takes by position: commands, seconds, frames, bytes.
  fmt::print("{} {:.3f} {} {}\n", acknowledged, seconds, frames.load(), bytes.load());
  fmt::print("{}\n", tessaron::join(times, " "));
}

// Joins like a seller but sells nothing. While its main thread sleeps, the processor time used is
// that of the device's work in following the master.
void run_following_terminal(const fs::path& directory, const std::vector<std::string>& arguments) {
  const auto& code = arguments.at(0);
  const fs::path go = arguments.at(1);
  const auto duration = std::chrono::duration<double>(std::stod(arguments.at(2)));
  Device terminal(directory);
  join(terminal, code);
  must(write_file_atomically(directory / "ready", ""));
  while (!fs::exists(go)) std::this_thread::sleep_for(10ms);

  const auto start = Stopwatch::now();
  // Taken after `go` appears, so that starting up and pairing are left out of the share.
  const double processor_before = processor_seconds();
  std::this_thread::sleep_until(start + std::chrono::duration_cast<Stopwatch::duration>(duration));
  const double used = processor_seconds() - processor_before;
  fmt::print("{:.3f} {:.3f}\n", used, ms_since(start) / 1000);
}

}  // namespace tessaron::bench
