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
  // A master whose database cannot be read opens on its backups, which is not coming up.
  must(write_file_atomically(data_directory / "device.json", R"({"role":"master"})"));
  must(write_file_atomically(data_directory / "tessaron.db", "this is no database"));
  launched_release = "0.6.0";
  must(start());
  EXPECT_FALSE(is_up("0.6.0"));

  fs::remove(data_directory / "tessaron.db");
  must(start());
  EXPECT_TRUE(is_up("0.6.0"));

  // What the launcher said names a file beside the releases, and nothing elsewhere.
  launched_release = "../../outside";
  must(start());
  EXPECT_FALSE(fs::exists(home / "outside.up"));
}

TEST_F(ReleaseUp, AVersionThatNamesNoReleaseReadsAndRemovesNothingBesideTheReleases) {
  const auto releases = update::releases_folder(data_directory);
  fs::create_directories(releases);
  // Files beside the releases that a version with a path in it would reach.
  must(write_file_atomically(releases.parent_path() / "outside.up", ""));
  must(write_file_atomically(releases.parent_path() / "outside.starts", R"({"failedStarts":9})"));
  for (const auto* version : {"1.0.0-/../../outside", "../outside"}) {
    EXPECT_FALSE(update::is_release_up(releases, version)) << version;
    EXPECT_FALSE(update::release_starts(releases, version)) << version;
    EXPECT_FALSE(update::is_release_bad(releases, version)) << version;
    update::forget_release_starts(releases, version);
  }
  EXPECT_TRUE(fs::exists(releases.parent_path() / "outside.up"));
  EXPECT_TRUE(fs::exists(releases.parent_path() / "outside.starts"));
}

}  // namespace
}  // namespace tessaron::test
