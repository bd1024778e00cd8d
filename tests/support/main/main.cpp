// The main of every test program: a broken invariant stops the test, in a release build too, and a test
// that crashes is named. A brief run names only the tests that failed, and a crash ends the program before
// it can, so a seeded test that aborted would otherwise leave its seed unsaid.
#include <gmock/gmock.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstdio>

#include "base/assert.h"

namespace {

constexpr std::array deadly_signals = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};

/// What a crash says of the test that is running, written where a signal handler may read it.
std::array<char, 1024> crash_line{};
std::size_t crash_line_length = 0;
std::array<struct sigaction, deadly_signals.size()> earlier_actions{};

void name_the_crashed_test(int signal) {
  if (crash_line_length > 0) (void)!::write(STDERR_FILENO, crash_line.data(), crash_line_length);
  // What was there before, a sanitizer's report or the default end, takes the signal on.
  for (std::size_t at = 0; at < deadly_signals.size(); ++at) {
    if (deadly_signals[at] == signal) ::sigaction(signal, &earlier_actions[at], nullptr);
  }
  ::raise(signal);
}

class CrashNamer : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo& test) override {
    const int length = std::snprintf(crash_line.data(), crash_line.size(), "\ncrashed in %s.%s\n",
                                     test.test_suite_name(), test.name());
    crash_line_length = length > 0 ? std::min<std::size_t>(length, crash_line.size() - 1) : 0;
  }
  void OnTestEnd(const testing::TestInfo&) override { crash_line_length = 0; }
};

void name_crashed_tests() {
  struct sigaction action {};
  action.sa_handler = name_the_crashed_test;
  sigemptyset(&action.sa_mask);
  for (std::size_t at = 0; at < deadly_signals.size(); ++at)
    ::sigaction(deadly_signals[at], &action, &earlier_actions[at]);
  testing::UnitTest::GetInstance()->listeners().Append(new CrashNamer);
}

}  // namespace

int main(int argc, char** argv) {
  tessaron::on_broken_invariant(tessaron::OnBrokenInvariant::Stop);
  testing::InitGoogleMock(&argc, argv);
  name_crashed_tests();
  return RUN_ALL_TESTS();
}
