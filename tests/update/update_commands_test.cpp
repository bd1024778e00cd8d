/*
 * Drives the update commands through the running app, from the command's JSON to the release on
 * disk. The fixture starts a feed, hands the app the feed's authority and, unless told otherwise,
 * the test key; a test then publishes a signed build and compares the answers. A second fixture
 * leaves the key out to show that nothing is then asked of the feed.
 */
#include <gtest/gtest.h>

#include "base/encoding.h"
#include "base/files.h"
#include "base/version.h"
#include "support/app/app_test.h"
#include "support/update/feed.h"
#include "support/update/signing.h"
#include "update/releases.h"

namespace tessaron::test {
namespace {

class UpdateCommands : public AppTest {
 protected:
  /// Given the test key as a test's program is; no build trusts it by itself.
  explicit UpdateCommands(bool trusting = true) {
    // `feed` is a member and so is already running when this body starts. Authority and key are
    // set before `start()`, so that the app starts with them.
    outside_reach.authority_file = feed.authority();
    if (trusting) outside_reach.update_key = test_key().public_base64();
    must(start());
  }

  /// A newer build than this one on the feed, signed with the test key that the fixture gives the program.
  void offer_newer() {
    write_tree(work / "tree", "99.0.0");
    const auto file = make_package(work / "tree", "99.0.0", test_key(), work / "package.tar.zst");
    feed.publish(file, "package.tar.zst");
    // Packaging leaves the signature beside the package, so this has to come after `make_package`.
    // The manifest carries the whole signature file in base64.
    const auto signature = base64(read_file(work / "package.tar.zst.minisig").value());
    feed.publish_text(
        fmt::format(
            R"({{"version":"99.0.0","platforms":{{"linux":{{"url":"{}","size":{},"signature":"{}"}}}}}})",
            feed.url("files/package.tar.zst"), fs::file_size(file), signature),
        "manifest.json");
  }

  UpdateFeed feed;
  TempDir work;
};

TEST_F(UpdateCommands, ADeviceThatIsNotSetUpChecksAndInstallsTheSignedNewerBuild) {
  // Without a check there is nothing pending, and an install does not look for an update by
  // itself.
  EXPECT_EQ(failure("update_install"), "no update found by the last check");
  offer_newer();
  const auto endpoint = feed.url("files/manifest.json");
  // The manifest from `offer_newer` has neither notes nor a date, and both come back as null
  // rather than being left out.
  EXPECT_EQ(answer("update_check", fmt::format(R"({{"endpoint":"{}"}})", endpoint)),
            fmt::format(R"({{"status":"ok","data":{{"currentVersion":"{}","available":"99.0.0","notes":null,)"
                        R"("publishedAt":null,"endpoint":"{}"}}}})",
                        app_version(), endpoint));

  EXPECT_EQ(answer("update_install"), R"({"status":"ok","data":null})");
  const auto progress = shell.emitted("tessaron://update-progress");
  // At least one report of the download and the closing "installing" one.
  ASSERT_GE(progress.size(), 2u);
  EXPECT_EQ(json::to_text(progress.front()["phase"]), R"("downloading")");
  EXPECT_EQ(json::to_text(progress.back()), R"({"phase":"installing"})");
  EXPECT_EQ(update::current_release(update::releases_folder(data_directory)), "99.0.0");
  // A successful install uses up the pending update, so a second one needs a new check.
  EXPECT_EQ(failure("update_install"), "no update found by the last check");
}

class UntrustingUpdateCommands : public UpdateCommands {
 protected:
  // The test macro builds a fixture without arguments, so the choice of no key takes a class of
  // its own.
  UntrustingUpdateCommands() : UpdateCommands(false) {}
};

TEST_F(UntrustingUpdateCommands, ABuildThatTrustsNoKeyCannotUpdateAndAsksNoFeed) {
  // A valid newer build is on offer, so the missing key alone explains the refusal. Publishing
  // writes to the feed's folder and makes no request, which keeps the request list empty.
  offer_newer();
  EXPECT_EQ(answer("update_possible"), R"({"status":"ok","data":false})");
  EXPECT_EQ(failure("update_check", fmt::format(R"({{"endpoint":"{}"}})", feed.url("files/manifest.json"))),
            "this build trusts no update key, so it cannot update itself");
  EXPECT_EQ(failure("update_install"), "no update found by the last check");
  EXPECT_TRUE(feed.requests().empty());
  EXPECT_FALSE(update::current_release(update::releases_folder(data_directory)));
}

TEST_F(UpdateCommands, AFailedCheckSaysSoAndNamesNoVersion) {
  EXPECT_EQ(answer("update_possible"), R"({"status":"ok","data":true})");
  // The address is refused for its scheme, with a message that differs from that of a feed that
  // was asked and failed.
  EXPECT_EQ(failure("update_check", R"({"endpoint":"ftp://example.test/latest.json"})"),
            "update endpoint refused: only https is allowed");
  EXPECT_TRUE(failure("update_check", fmt::format(R"({{"endpoint":"{}"}})", feed.url("files/none.json")))
                  .starts_with("update check failed: the feed answered 404"));
}

}  // namespace
}  // namespace tessaron::test
