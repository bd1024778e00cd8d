/*
 * Runs an install in a forked child that kills itself with SIGKILL from one of the install's
 * callbacks, either past half of the download or at a named step, while the parent checks how the
 * child died.
 */
#include "support/update/cut_off.h"

#include <gtest/gtest.h>
#include <signal.h>

namespace tessaron::test {

std::vector<CutOff> cut_offs() {
  return {{"mid-download", "", 0}, {"mid-unpack", "unpacking", 3}, {"at the switch", "switching", 1}};
}

void install_cut_off(const CutOff& cut_off, update::UpdaterState& state, const update::Setup& setup,
                     u64 package_bytes) {
  // The fast style forks without starting the program anew, so the child keeps the parent's
  // `state` and captured values.
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(
      {
        int seen = 0;
        net::HttpClient own;  // the parent's kept connections are not this process's to use
        (void)update::install(
            state, own, setup,
            [&](const UpdateProgress& progress) {
              const auto* piece = std::get_if<UpdateDownloading>(&progress);
              // Of 100 bytes, the first report of 51 or more kills.
              if (cut_off.step.empty() && piece && piece->downloaded * 2 > package_bytes) ::raise(SIGKILL);
            },
            [&](std::string_view step) {
              if (step == cut_off.step && ++seen >= cut_off.after) ::raise(SIGKILL);
            });
        std::_Exit(0);
      },
      testing::KilledBySignal(SIGKILL), "");
}

}  // namespace tessaron::test
