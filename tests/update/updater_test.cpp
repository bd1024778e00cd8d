/*
 * Tests checking for an update and installing it, against a local https feed and real signed
 * packages. `check` reads the manifest and leaves a pending update in the shared `state`;
 * `install` takes it from there, downloads, verifies, unpacks and makes the release current. So a
 * test offers a package, checks, and then installs, often with a fault set on the feed in between.
 * The tests then look at the releases folder, since a refused or killed install must leave the old
 * release current and whole.
 */
#include "update/updater.h"

#include <gtest/gtest.h>

#include "base/encoding.h"
#include "base/files.h"
#include "base/text.h"
#include "support/update/cut_off.h"
#include "support/update/feed.h"
#include "support/update/signing.h"
#include "update/release_files.h"
#include "update/release_starts.h"
#include "update/releases.h"

namespace tessaron::update {
namespace {

using test::error_of;
using test::must;

// Each test gets its own feed, folders, state and client. The device runs 1.5.0 throughout, so
// 1.4.0 stands for an older build and 2.0.0 for a newer one. The releases folder starts without a
// release; a test that needs one calls `install_running_release` first.
class Updater : public testing::Test {
 protected:
  // Built anew at each call, so a test can change its copy without touching later calls. The
  // running version stays 1.5.0 even after an install, as it would in a process that has not been
  // restarted. The stall limit of one second keeps the stalled download's case short.
  update::Setup setup() const {
    return {.running_version = "1.5.0",
            .public_key = key.public_base64(),
            .default_endpoint = feed.url("files/manifest.json"),
            .data_directory = data.path(),
            .authority_file = feed.authority(),
            .limits = {.connect_timeout = std::chrono::seconds(5), .stall_timeout = std::chrono::seconds(1)}};
  }

  /// A signed package of a small tree that says which version it is.
  fs::path package(const std::string& version, const test::SigningKey& signer) const {
    // The tree depends on the version alone and is reused, while the package's name also carries
    // the signer: 2.0.0 gives `2.0.0-test-key.tar.zst` or `2.0.0-other.tar.zst`. Two signers'
    // packages of one version therefore do not overwrite each other.
    const auto tree = work / ("tree-" + version);
    if (!fs::exists(tree)) test::write_tree(tree, version);
    return test::make_package(tree, version, signer,
                              work / fmt::format("{}-{}.tar.zst", version, signer.secret.stem().string()));
  }
  fs::path package(const std::string& version) const { return package(version, key); }

  /// Puts a manifest of `version` on the feed, with `file` as the package for this platform.
  void offer(const std::string& version, const fs::path& file) const {
    // Every offer uses the same two names on the feed, so a new offer replaces the one before. The
    // signature is read from beside `file`, which must have been signed already.
    feed.publish(file, "package.tar.zst");
    const auto signature = base64(read_file(fs::path(file.string() + ".minisig")).value());
    feed.publish_text(
        fmt::format(R"({{"version":"{}","notes":"Faster tills.","publishedAt":"2026-12-01T10:00:00Z",
                                     "platforms":{{"linux":{{"url":"{}","size":{},"signature":"{}"}}}}}})",
                    version, feed.url("files/package.tar.zst"), fs::file_size(file), signature),
        "manifest.json");
  }

  /// The release that the device runs before the update: installed as an update would have done.
  void install_running_release() const {
    // Goes through the same `install_release` with a signed package, so the release has the signed
    // list that `verify_release_folder` asks for later.
    ASSERT_TRUE(install_release(releases_folder(data.path()), package("1.5.0"),
                                must(parse_public_key(key.public_base64())),
                                {"tessaron-pos", "1.5.0", "linux"}));
  }

  /// Every path under the releases folder with its content, or the target of a link.
  std::map<std::string, std::string> snapshot() const {
    std::map<std::string, std::string> files;
    const auto releases = releases_folder(data.path());
    // The iterator does not follow links to folders, so a link appears once, as itself, and the
    // files behind it are not listed a second time under its name.
    for (const auto& entry : fs::recursive_directory_iterator(releases)) {
      const auto name = entry.path().lexically_relative(releases).string();
      // Links come first because `is_regular_file` looks through a link at its target. A link that
      // is pointed elsewhere would otherwise go unnoticed when the contents are equal.
      if (entry.is_symlink()) {
        files[name] = "-> " + fs::read_symlink(entry.path()).string();
      } else if (entry.is_regular_file()) {
        files[name] = read_file(entry.path()).value();
      } else {
        files[name] = "folder";
      }
    }
    return files;
  }

  // `heard` may be null when a test does not care about progress; otherwise it collects the
  // reports in order.
  Result<> install_now(std::vector<UpdateProgress>* heard = nullptr) {
    return install(state, http, setup(), [&](const UpdateProgress& progress) {
      if (heard) heard->push_back(progress);
    });
  }

  // Reads through `current`, so it tells which release would start now: "release 2.0.0" with a
  // newline, for example, or "none" when the file cannot be read.
  std::string running() const {
    return read_file(releases_folder(data.path()) / "current/share/tessaron/notes.txt").value_or("none");
  }

  test::TempDir work;
  test::TempDir data;
  test::UpdateFeed feed;
  test::SigningKey key = test::test_key();
  // Carries the pending update from a check to an install, so both must be given this same object.
  UpdaterState state;
  net::HttpClient http;
};

TEST_F(Updater, ACheckOffersTheNewerBuildAndTheInstallStreamsItIntoANewCurrentRelease) {
  install_running_release();
  // The first round installs 2.0.0 with the size announced, the second 2.1.0 from a feed that does
  // not announce it. Two rounds are also what it takes to see an old release removed.
  for (const std::string_view fault : {"", "unannounced"}) {
    SCOPED_TRACE(fault);
    const auto version = fault.empty() ? "2.0.0" : "2.1.0";
    const auto file = package(version);
    offer(version, file);
    feed.set_fault(fault);

    // Without an endpoint of the caller's own, the default one from `setup()` is asked and named
    // in the answer.
    const auto found = must(check(state, http, setup(), std::nullopt));
    EXPECT_EQ(json::to_text(found),
              fmt::format(R"({{"currentVersion":"1.5.0","available":"{}","notes":"Faster tills.",)"
                          R"("publishedAt":"2026-12-01T10:00:00Z","endpoint":"{}"}})",
                          version, feed.url("files/manifest.json")));

    std::vector<UpdateProgress> heard;
    // The text after `<<` is evaluated only when the assertion fails, so a success installs once.
    ASSERT_TRUE(install_now(&heard)) << error_of(install_now());
    ASSERT_GE(heard.size(), 2u);
    // The last report is "installing", so the one before it is the final piece of the download and
    // must have reached the full size.
    const auto& last_piece = std::get<UpdateDownloading>(heard[heard.size() - 2]);
    EXPECT_EQ(last_piece.downloaded, fs::file_size(file));
    // The total comes from the download's announced size; without one it stays empty, although the
    // manifest gives a size too.
    const std::optional<u64> announced = fault.empty() ? std::optional(fs::file_size(file)) : std::nullopt;
    // Stops before the last report, which is of another type and would make `std::get` throw.
    for (std::size_t at = 0; at + 1 < heard.size(); ++at)
      EXPECT_EQ(std::get<UpdateDownloading>(heard[at]).total, announced);
    EXPECT_EQ(json::to_text(heard.back()), R"({"phase":"installing"})");

    EXPECT_EQ(running(), fmt::format("release {}\n", version));
    const auto releases = releases_folder(data.path());
    EXPECT_TRUE(verify_release_folder(releases / "current", must(parse_public_key(key.public_base64())),
                                      {"tessaron-pos", version, "linux"}));
    // The executable bit has to survive packing and unpacking, or the release could not be
    // started.
    EXPECT_NE(fs::status(releases / "current/bin/tessaron-pos").permissions() & fs::perms::owner_exec,
              fs::perms::none);
    EXPECT_EQ(error_of(install_now()), "no update found by the last check");
  }
  // The release before the current one stays for going back to; older ones go.
  const auto releases = releases_folder(data.path());
  // After both rounds 2.1.0 is current. 2.0.0 is the one before it and stays, and 1.5.0 is two
  // back and goes.
  EXPECT_TRUE(fs::exists(releases / "2.0.0"));
  EXPECT_FALSE(fs::exists(releases / "1.5.0"));
  // Nothing of a finished download is left behind, and the folder is open to its owner alone (mode
  // 0700).
  EXPECT_TRUE(fs::is_empty(data / "updates"));
  EXPECT_EQ(fs::status(data / "updates").permissions(), fs::perms::owner_all);
}

TEST_F(Updater, EveryRefusedInstallChangesNoInstalledFileAndMayBeTriedAgain) {
  install_running_release();
  const auto good = package("2.0.0");
  const auto other_signer = test::another_key(work.path());
  const auto signature_of = [&](const fs::path& file) {
    return read_file(fs::path(file.string() + ".minisig")).value();
  };
  // Changes the signed text from 2.0.0 to 2.0.1 but keeps the signatures, so the comment no longer
  // fits the signature over it.
  const auto edited_comment = [&] {
    auto text = signature_of(good);
    return replace_all(text, "version:2.0.0", "version:2.0.1");
  };

  // A case spoils either the feed's answer, through `fault`, or the pending update, through
  // `pending`. An empty function means that the update stays as the check found it.
  struct Case {
    std::string name;
    std::string fault;  ///< How the feed answers the download.
    std::function<void(PendingUpdate&)>
        pending;  ///< What a hostile check left, where the feed's answer is not enough.
    std::string message;
  };
  const std::vector<Case> cases{
      {"a changed byte", "flip", {}, "the signature does not match the file"},
      {"a truncated download", "truncate", {}, "transfer closed with"},
      {"a stalled download", "stall", {}, "Operation too slow"},
      {"more bytes than the manifest's", "extra", {}, "the download is larger than the manifest's"},
      {"a larger announced size", "announce-more", {}, "the download announces"},
      {"a redirect to plain http", "redirect-http", {}, "http"},
      {"another key", "",
       [&](PendingUpdate& update) { update.signature = signature_of(package("2.0.0", other_signer)); },
       "the signature is by key"},
      {"an edited trusted comment", "", [&](PendingUpdate& update) { update.signature = edited_comment(); },
       "the trusted comment's signature does not match"},
      {"an older version", "",
       [&](PendingUpdate& update) {
         // The older package is properly signed and really served, with its own size and
         // signature. The version is then the only reason left to refuse it.
         const auto older = package("1.4.0");
         offer("1.4.0", older);
         update = {.version = "1.4.0",
                   .url = feed.url("files/package.tar.zst"),
                   .size = fs::file_size(older),
                   .signature = signature_of(older)};
       },
       "version 1.4.0 is not newer than the running 1.5.0"},
      {"the running version", "",
       [&](PendingUpdate& update) {
         const auto same = package("1.5.0");
         offer("1.5.0", same);
         update = {.version = "1.5.0",
                   .url = feed.url("files/package.tar.zst"),
                   .size = fs::file_size(same),
                   .signature = signature_of(same)};
       },
       "version 1.5.0 is not newer than the running 1.5.0"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    // Some cases put another package on the feed, so the good one is offered again each time.
    offer("2.0.0", good);
    ASSERT_TRUE(check(state, http, setup(), std::nullopt));
    if (each.pending) {
      // Works on a copy and puts it back with `replace`. This gets an update past the check that
      // the check itself would refuse, so the install has to find the fault on its own.
      auto update = *state.pending();
      each.pending(update);
      state.replace(update);
    }
    feed.set_fault(each.fault);
    // Taken after the check and directly before the install, so a difference can only come from
    // the install.
    const auto before = snapshot();

    const auto refused = install_now();
    EXPECT_TRUE(error_of(refused).starts_with("update install failed: ")) << error_of(refused);
    // The middle of a message may hold sizes or key names, so only the telling part is looked for.
    EXPECT_TRUE(error_of(refused).contains(each.message)) << error_of(refused);
    EXPECT_EQ(snapshot(), before);
    // A refused install keeps the pending update; only that makes another try possible without a
    // check.
    EXPECT_TRUE(state.pending());
    EXPECT_EQ(running(), "release 1.5.0\n");
  }

  // Once the feed answers as it should, the pending update installs without a new check.
  feed.set_fault("");
  offer("2.0.0", good);
  ASSERT_TRUE(check(state, http, setup(), std::nullopt));
  // One check, then a failed and a successful install: the second works from the same pending
  // update as the first.
  feed.set_fault("flip");
  EXPECT_FALSE(install_now());
  feed.set_fault("");
  EXPECT_TRUE(install_now()) << error_of(install_now());
  EXPECT_EQ(running(), "release 2.0.0\n");
}

TEST_F(Updater, ACheckOffersOnlyWhatIsSignedForThisProductAboveTheRunningVersion) {
  const auto good = package("2.0.0");
  offer("2.0.0", good);
  // Shows that the unspoiled offer is accepted, so the refusals below come from what each case
  // changes.
  ASSERT_TRUE(check(state, http, setup(), std::nullopt));

  // Builds a manifest from a version and a signature that need not belong together. The size is a
  // plain 1, which the case of the hard cap finds and replaces.
  const auto manifest_of = [&](std::string_view version, std::string_view signature_text) {
    return fmt::format(
        R"({{"version":"{}","platforms":{{"linux":{{"url":"{}","size":1,"signature":"{}"}}}}}})", version,
        feed.url("files/package.tar.zst"), base64(signature_text));
  };
  const auto signature = read_file(fs::path(good.string() + ".minisig")).value();
  const auto other = test::another_key(work.path());
  struct Case {
    std::string name;
    std::string manifest;
    std::string answer;  ///< The version on offer, "null", or the start of the failure.
  };
  // Most cases reuse the signature for 2.0.0. With it 3.0.0 is a failure, but 1.4.0 is simply no
  // update: a version that is not newer ends the check before the mismatch matters. 1.5.0-beta.2
  // is a pre-release and ranks below 1.5.0. The cap is 536870912 bytes, so 536870913 is the
  // smallest size over it.
  const std::vector<Case> cases{
      {"a version other than the signed one", manifest_of("3.0.0", signature),
       "update check failed: the package is signed as version 2.0.0, not as the manifest's 3.0.0"},
      {"another key",
       manifest_of("2.0.0", read_file(fs::path(package("2.0.0", other).string() + ".minisig")).value()),
       "update check failed: the signature is by key"},
      {"an edited trusted comment", manifest_of("2.0.0", replace_all(signature, "linux", "windows")),
       "update check failed: the trusted comment's signature does not match"},
      {"an older version", manifest_of("1.4.0", signature), "null"},
      {"the running version", manifest_of("1.5.0-beta.2", signature), "null"},
      {"no package for this platform", R"({"version":"9.0.0","platforms":{}})", "null"},
      {"a package past the hard cap",
       replace_all(manifest_of("2.0.0", signature), R"("size":1)", R"("size":536870913)"),
       "update check failed: the package has 536870913 bytes, more than the 536870912 that an update may have"},
      {"a package over plain http", replace_all(manifest_of("2.0.0", signature), "https://", "http://"),
       "update check failed: the package's address is no https URL"},
      {"no manifest", "{", "update check failed: the manifest does not read"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    offer("2.0.0", good);
    // Every case starts with 2.0.0 pending, so that the second check's effect on it can be seen.
    ASSERT_TRUE(check(state, http, setup(), std::nullopt));
    feed.publish_text(each.manifest, "manifest.json");
    const auto answer = check(state, http, setup(), std::nullopt);
    if (each.answer == "null") {
      ASSERT_TRUE(answer) << error_of(answer);
      // An answer of "no update" is a success and clears what was pending, unlike a failure.
      EXPECT_FALSE(answer->available);
      EXPECT_FALSE(state.pending());
    } else {
      EXPECT_TRUE(error_of(answer).starts_with(each.answer)) << error_of(answer);
      EXPECT_EQ(state.pending()->version, "2.0.0");  // a failed check leaves what an earlier one found
    }
  }
  // The last case failed and so left 2.0.0 pending. This check succeeds without an offer and takes
  // it away, which the install then notices.
  feed.publish_text(manifest_of("1.4.0", signature), "manifest.json");
  ASSERT_TRUE(check(state, http, setup(), std::nullopt));
  EXPECT_EQ(error_of(install_now()), "no update found by the last check");
}

TEST_F(Updater, AVersionThatCouldNotStartHereBeforeIsNotOfferedAgain) {
  offer("2.0.0", package("2.0.0"));
  // Two recorded failed starts are enough for this device to refuse the version, although its
  // package is properly signed.
  ASSERT_TRUE(record_release_starts(releases_folder(data.path()), "2.0.0",
                                    {.first_started_at = "2026-12-01T10:00:00Z", .failed_starts = 2}));
  EXPECT_EQ(
      error_of(check(state, http, setup(), std::nullopt)),
      "update check failed: version 2.0.0 could not start on this device before, and is not installed again");
  // The record counts for one version only, so a newer build is still offered.
  offer("2.0.1", package("2.0.1"));
  EXPECT_EQ(must(check(state, http, setup(), std::nullopt)).available, "2.0.1");
}

TEST_F(Updater, TheFeedIsReachedOverCheckedHttpsOnly) {
  offer("2.0.0", package("2.0.0"));
  // The feed tells the port of its plain http side as the body of this address.
  const auto plain_port =
      parse_unsigned(must(http.send({.url = feed.url("http-port"), .authority_file = feed.authority()})).body)
          .value();
  // Answers the error of a check at `endpoint`; an empty `authority` keeps the feed's own.
  const auto with = [&](const std::string& endpoint, const std::string& authority = "") {
    auto chosen = setup();
    if (!authority.empty()) chosen.authority_file = authority;
    return error_of(check(state, http, chosen, endpoint));
  };
  EXPECT_EQ(with(fmt::format("http://127.0.0.1:{}/files/manifest.json", plain_port)),
            "update endpoint refused: only https is allowed");
  EXPECT_TRUE(with("not a url").starts_with("update endpoint is not a URL: "));
  // A certificate that the authority never signed, and one that names another host than the one asked.
  EXPECT_TRUE(with(feed.url("files/manifest.json"), (feed.dir / "wrong.pem").string())
                  .starts_with("update check failed: "));
  const auto through = [&](std::string host) {
    auto chosen = setup();
    chosen.connect_to = {fmt::format("{}:{}:127.0.0.1:{}", host, feed.port, feed.port)};
    return check(state, http, chosen, fmt::format("https://{}:{}/files/manifest.json", host, feed.port));
  };
  EXPECT_THAT(
      error_of(through("updates.test")),
      testing::StartsWith("update check failed: SSL: no alternative certificate subject name matches"));
  // The same detour with a name that the certificate does hold succeeds, so the failure above is
  // due to the name and not to the detour.
  EXPECT_TRUE(through("localhost"));
  // Blanks around an address are ignored, and an address of blanks alone counts as none, so the
  // default is asked.
  EXPECT_TRUE(check(state, http, setup(), "  " + feed.url("files/manifest.json") + " "));
  EXPECT_EQ(must(check(state, http, setup(), "  ")).endpoint, feed.url("files/manifest.json"));
  // A build without a feed of its own says so in words a person at the till can follow.
  auto without_feed = setup();
  // With no endpoint given and no default either, there is nothing to ask.
  without_feed.default_endpoint.clear();
  EXPECT_EQ(error_of(check(state, http, without_feed, std::nullopt)),
            "updater: this build has no update server to ask");
}

TEST_F(Updater, OnlyOneInstallRunsAtATime) {
  install_running_release();
  offer("2.0.0", package("2.0.0"));
  ASSERT_TRUE(check(state, http, setup(), std::nullopt));
  std::optional<std::string> second;
  // The second install is started from within the first one's progress callback, when the first is
  // certainly still running. It must answer at once: if it waited for the first, both would hang
  // in this one thread.
  const auto installed = install(state, http, setup(), [&](const UpdateProgress&) {
    // `second` is filled at the first report, so later reports do not try again.
    if (!second) second = error_of(install(state, http, setup(), [](const UpdateProgress&) {}));
  });
  EXPECT_TRUE(installed) << error_of(installed);
  EXPECT_EQ(second, "an update is already being installed");
  EXPECT_EQ(running(), "release 2.0.0\n");
}

/// An install killed at each of its steps leaves a whole release current: the old one, or the new.
TEST_F(Updater, AnInstallKilledAtAnyStepLeavesTheOldReleaseOrTheNew) {
  install_running_release();
  const auto file = package("2.0.0");
  offer("2.0.0", file);
  const auto public_key = must(parse_public_key(key.public_base64()));
  const auto releases = releases_folder(data.path());

  for (const auto& each : test::cut_offs()) {
    SCOPED_TRACE(each.name);
    // The child works on its forked copy of `state`, so its death does not touch the parent's
    // pending update. What the parent does see is whatever the child wrote to disk.
    ASSERT_TRUE(check(state, http, setup(), std::nullopt));
    feed.set_fault("slow");
    test::install_cut_off(each, state, setup(), fs::file_size(file));
    // All three cut-offs come before the new release is made current, so the old one is expected
    // each time, and whole rather than just named.
    EXPECT_EQ(current_release(releases), "1.5.0");
    EXPECT_TRUE(verify_release_folder(releases / "current", public_key, {"tessaron-pos", "1.5.0", "linux"}));
  }
  // The next install takes up from what the killed ones left.
  feed.set_fault("");
  // Leftovers of three killed installs, half a download or a partly unpacked folder, must not
  // stand in the way of this one.
  ASSERT_TRUE(install_now()) << error_of(install_now());
  EXPECT_EQ(current_release(releases), "2.0.0");
  EXPECT_TRUE(verify_release_folder(releases / "current", public_key, {"tessaron-pos", "2.0.0", "linux"}));
  // The release before the new one is kept here too, so the killed installs did not cost the
  // device its way back.
  EXPECT_TRUE(fs::exists(releases / "1.5.0"));
}

}  // namespace
}  // namespace tessaron::update
