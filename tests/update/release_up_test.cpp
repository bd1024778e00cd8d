#include <gtest/gtest.h>

#include "base/files.h"
#include "support/app/app_test.h"
#include "update/release_starts.h"
#include "update/releases.h"

namespace tessaron::test {
namespace {

class ReleaseUp : public AppTest {
 protected:
  bool is_up(std::string_view version) const {
    return update::is_release_up(update::releases_folder(data_directory), version);
  }
};

TEST_F(ReleaseUp, AReleaseIsNotedAsGoodOnlyOnceItsDeviceHasStarted) {
  // A master whose database cannot be opened does not come up.
  must(write_file_atomically(data_directory / "device.json", R"({"role":"master"})"));
  must(write_file_atomically(data_directory / "tessaron.db", "this is no database"));
  launched_release = "0.6.0";
  EXPECT_FALSE(start());
  EXPECT_FALSE(is_up("0.6.0"));

  fs::remove(data_directory / "tessaron.db");
  must(start());
  EXPECT_TRUE(is_up("0.6.0"));

  // What the launcher said names a file beside the releases, and nothing elsewhere.
  launched_release = "../../outside";
  must(start());
  EXPECT_FALSE(fs::exists(home / "outside.up"));
}

}  // namespace
}  // namespace tessaron::test
