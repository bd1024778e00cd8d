#include <cstdlib>

#include "platform/power.h"
#include "support/support.h"

namespace tessaron::platform {
namespace {

/// Puts the stand-in systemctl of tests/support/bin first on the PATH for as long as it lives.
class StandInSystemctl {
 public:
  StandInSystemctl() {
    ::setenv("PATH", fmt::format("{}:{}", test::source_path("tests/support/bin").string(), path_).c_str(), 1);
    ::setenv("SYSTEMCTL_LOG", log_.c_str(), 1);
  }
  // A copy would restore the environment a second time.
  StandInSystemctl(const StandInSystemctl&) = delete;
  ~StandInSystemctl() {
    ::setenv("PATH", path_.c_str(), 1);
    ::unsetenv("SYSTEMCTL_EXIT");
  }

  // A log that does not exist yet reads as no calls.
  std::string calls() const { return read_file(log_).value_or(""); }

 private:
  // Read before the constructor's body changes the PATH, so that the destructor can put it back.
  const std::string path_ = std::getenv("PATH");
  const test::TempDir folder_;
  const fs::path log_ = folder_ / "systemctl.log";
};

std::string said(const Result<>& outcome) {
  return outcome ? "ok" : outcome.error().message;
}

TEST(Power, AsksSystemctlAndSaysWhenTheSystemRefuses) {
  const StandInSystemctl systemctl;
  EXPECT_EQ(said(ask_for_power(PowerAction::Reboot)), "ok");
  EXPECT_EQ(said(ask_for_power(PowerAction::PowerOff)), "ok");
  ::setenv("SYSTEMCTL_EXIT", "1", 1);
  EXPECT_EQ(said(ask_for_power(PowerAction::PowerOff)), "systemctl refused (1)");
  EXPECT_EQ(systemctl.calls(), "reboot\npoweroff\npoweroff\n");

  ::setenv("PATH", "/nowhere", 1);
  // No systemctl can be found on this PATH, so the log stays as it was.
  EXPECT_EQ(said(ask_for_power(PowerAction::Reboot)), "systemctl: No such file or directory");
  EXPECT_EQ(systemctl.calls(), "reboot\npoweroff\npoweroff\n");
}

}  // namespace
}  // namespace tessaron::platform
