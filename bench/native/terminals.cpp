#include "terminals.h"

#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "base/text.h"
#include "child.h"
#include "network.h"
#include "report.h"

namespace tessaron::bench {
namespace {

using namespace std::chrono_literals;

constexpr int terminal_count = 50;
constexpr int seconds_selling = 20;
/// Nine commands to a sale: 50 terminals at five sales a second each offer the master 2,250 a second.
constexpr double sales_per_second = 5;

}  // namespace

void measure_terminals(const fs::path& venue) {
  Device master(venue);
  Till till(master);
  till.open_register();
  switch_network(master, till, true);

  const auto root = fs::path("/dev/shm") / fmt::format("terminals-{}", getpid());
  fs::remove_all(root);
  fs::create_directories(root);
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
    while (!fs::exists(directory / "ready")) {
      if (terminals.back()->ended())
        throw std::runtime_error(
            fmt::format("terminal {} ended {} before it sold", number, terminals.back()->ending()));
      std::this_thread::sleep_for(20ms);
    }
  }
  must(write_file_atomically(go, ""));

  double commands_per_second = 0;
  i64 commands = 0;
  Samples sales;
  for (auto& terminal : terminals) {
    // The last lines: whatever the terminal's libraries print comes before them.
    const auto told = terminal->finish();
    const auto said = trim(told);
    const auto lines = split(said, '\n');
    if (lines.size() < 2 || split(lines[lines.size() - 2], ' ').size() != 2)
      throw std::runtime_error("a terminal said " + told);
    const auto counts = split(lines[lines.size() - 2], ' ');
    const auto done = parse_integer(counts.at(0));
    const auto seconds = std::stod(std::string(counts.at(1)));
    if (!done || seconds <= 0) throw std::runtime_error("a terminal's count does not read");
    commands += *done;
    commands_per_second += static_cast<double>(*done) / seconds;
    for (const auto sale : split(lines.back(), ' ')) sales.add(std::stod(std::string(sale)));
  }
  report_at_least(
      fmt::format("{} terminals selling at once over TLS, acknowledged commands a second", terminal_count),
      commands_per_second, "/s", 2000,
      fmt::format("{} commands in {} s, {:.0f} a second offered", commands, seconds_selling,
                  terminal_count * sales_per_second * 9));
  report(fmt::format("a sale on one of {} terminals selling at once, 99th percentile", terminal_count),
         sales.percentile(99), "ms", 25,
         fmt::format("{} sales, median {:.1f} ms, worst {:.1f} ms", sales.size(), sales.median(),
                     sales.percentile(100)));
  switch_network(master, till, false);
  till.close_register();
}

void run_selling_terminal(const fs::path& directory, const std::vector<std::string>& arguments) {
  const auto& code = arguments.at(0);
  const fs::path go = arguments.at(1);
  const auto duration = std::chrono::duration<double>(std::stod(arguments.at(2)));
  const auto period = std::chrono::duration_cast<Stopwatch::duration>(
      std::chrono::duration<double>(1 / std::stod(arguments.at(3))));

  // `TESSARON_BENCH_TERMINALS_NICE=N` runs the terminals at that niceness, nearer to terminals on machines of
  // their own, whose applying takes no core from the master's writer.
  if (const char* niceness = std::getenv("TESSARON_BENCH_TERMINALS_NICE")) ::nice(std::atoi(niceness));
  Device terminal(directory);
  join(terminal, code);
  Till till(terminal, Till::Lane::ThroughMaster);
  must(write_file_atomically(directory / "ready", ""));
  while (!fs::exists(go)) std::this_thread::sleep_for(10ms);

  Samples sales;
  const auto start = Stopwatch::now();
  // Each sale starts on its beat, or at once when the one before ran past it.
  for (auto beat = start; Stopwatch::now() < start + duration; beat += period) {
    std::this_thread::sleep_until(beat);
    sales.time([&] { till.sell(); });
  }
  const double seconds = ms_since(start) / 1000;
  fmt::print("{} {:.3f}\n", till.acknowledged, seconds);
  std::vector<std::string> times;
  for (std::size_t at = 0; at < sales.size(); ++at) times.push_back(fmt::format("{:.3f}", sales.at(at)));
  fmt::print("{}\n", tessaron::join(times, " "));
}

}  // namespace tessaron::bench
