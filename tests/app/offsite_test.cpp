/*
 * Runs offsite backup end to end against a local folder: archives are built, sealed, queued,
 * uploaded, listed, pruned and restored through the app's commands. A tick builds an archive when
 * the business date still lacks one and sends what is queued, so a failed upload is retried by
 * calling tick again. The tests provoke trouble with real file system objects at the path of the
 * part file, such as a named pipe that stalls the upload or a link to a full device. Time moves
 * only when a test advances the clock.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <future>

#include "base/ids.h"
#include "base/version.h"
#include "storage/names.h"
#include "support/app/safety_test.h"

namespace tessaron::test {
namespace {

using namespace std::chrono_literals;

class Offsite : public SafetyTest {
 protected:
  Offsite() {
    // The folder has to exist before the first tick, since a missing one counts as a destination
    // that is not connected.
    must(make_directories(share));
    set("backup.destination", fmt::format(R"({{"kind":"localPath","path":"{}"}})", share.string()));
  }

  json::Value tick() { return invoke("offsite_tick", R"({"passphrase":"secret"})"); }

  // Builds signed arguments for a restore; the passphrase defaults to the one tick seals with.
  std::string restoring(std::string_view name, std::string passphrase = "secret") {
    return signed_by_owner({{"name", name}, {"passphrase", passphrase}});
  }

  const fs::path share = home / "share";
};

TEST_F(Offsite, EachBusinessDateIsArchivedOnce) {
  const auto first = tick();
  EXPECT_EQ(first["built"]["coveredDate"], "2026-03-14");
  EXPECT_EQ(first["uploaded"][0], first["built"]["name"]);
  EXPECT_EQ(answer("offsite_tick", R"({"passphrase":"secret"})"),
            R"({"status":"ok","data":{"built":null,"uploaded":[],"photosUploaded":0,"photosSkipped":0,)"
            R"("pruned":[],"photosRefilled":0,"photosMissing":0,"queued":0,"error":null}})");

  // A backup asked for by hand is built even though the date has its archive, and it replaces that
  // earlier one, which is pruned.
  clock.advance(1h);
  EXPECT_EQ(invoke("offsite_backup_now", R"({"passphrase":"secret"})")["pruned"], first["uploaded"]);
  clock.advance(24h);
  open_order();
  EXPECT_EQ(tick()["built"]["coveredDate"], "2026-03-15");
  // The clock has moved 25 hours in all, from 12:00 on the 14th to 13:00 on the 15th.
  EXPECT_EQ(invoke("offsite_list_archives")[0]["createdAt"], "2026-03-15T13:00:00Z");
}

TEST_F(Offsite, SalesGoOnWhileAnArchiveIsOnItsWay) {
  std::string ballast;  // More than a pipe holds, even compressed.
  while (ballast.size() < 400'000) ballast += new_id();
  set("ballast", ballast);
  must(make_directories(share / "archives"));
  // The clock stands still, so the name worked out here is the one the tick will give its archive.
  auto upload = share / "archives" / storage::offsite_archive_name(clock.now(), app_version());
  upload.replace_extension("part");
  // A pipe in place of the part file blocks its writer until someone reads, which holds the upload
  // at a known point.
  ASSERT_EQ(mkfifo(upload.c_str(), 0600), 0);

  auto run = std::async(std::launch::async, [&] { return tick(); });
  {
    std::ifstream arriving(upload, std::ios::binary);  // Opens once the upload has begun, which then stalls.
    auto sale = std::async(std::launch::async, [&] { open_order(); });
    // Checked before the pipe is drained. If the sale did wait, this fails after 30 seconds and
    // the read below still lets both threads finish.
    EXPECT_EQ(sale.wait_for(std::chrono::seconds(30)), std::future_status::ready)
        << "the sale waited for the upload";
    const std::string arrived{std::istreambuf_iterator<char>(arriving), {}};
    // More than 64 KiB arrived, which is beyond the usual capacity of a pipe, so the upload was
    // still under way during the sale.
    EXPECT_GT(arrived.size(), 64u << 10);
  }
  // Whatever else looks at the pipe afterwards is let through, so that the run can end.
  while (run.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
    // A non-blocking open for writing succeeds only while a reader has the pipe open; closing it
    // again gives that reader its end of file.
    if (const int writer = ::open(upload.c_str(), O_WRONLY | O_NONBLOCK); writer >= 0) ::close(writer);
  }
  run.get();
  fs::remove(upload);

  EXPECT_EQ(tick()["queued"], 0);
  EXPECT_EQ(rows("SELECT COUNT(*) FROM orders"), "2");
}

TEST_F(Offsite, AnArchiveWaitsOutAVanishedAndAFullDestination) {
  // The archive is built all the same and waits in the queue; its name is used again below.
  fs::remove(share);
  const auto vanished = tick();
  const auto not_connected = "destination: the folder does not exist or is not connected: " + share.string();
  EXPECT_EQ(vanished["error"], not_connected);
  EXPECT_EQ(failure("offsite_list_archives"), not_connected);
  EXPECT_EQ(invoke("offsite_status")["lastError"], not_connected);

  must(make_directories(share / "archives"));
  auto upload = share / "archives" / vanished["built"]["name"].string_or();
  // /dev/full can be opened but refuses each write for lack of space, so the upload fails midway
  // rather than at the start.
  fs::create_symlink("/dev/full", upload.replace_extension("part"));
  const auto full = tick();
  EXPECT_EQ(full["error"], "io: No space left on device (os error 28)");
  EXPECT_EQ(full["queued"], 1);
  EXPECT_EQ(invoke("offsite_list_archives"), parsed("[]"));

  EXPECT_EQ(tick()["queued"], 0);
  const auto status = invoke("offsite_status");
  // The name from the first tick shows that the waiting archive was sent, not a new one built in
  // its place.
  EXPECT_EQ(status["lastArchive"], vanished["built"]["name"]);
  EXPECT_EQ(status["lastError"], json::Value());
}

TEST_F(Offsite, NothingLeavesUnsealedUnlessTheVenueSaidSo) {
  EXPECT_EQ(failure("offsite_backup_now", R"({"passphrase":""})"),
            "encrypt: this venue seals its archives, and no passphrase was given");
  EXPECT_TRUE(fs::is_empty(share));
  EXPECT_EQ(invoke("offsite_list_archives"), parsed("[]"));

  set("backup.encrypted", "false");
  const auto report = invoke("offsite_backup_now", R"({"passphrase":""})");
  // An unsealed archive restores whatever passphrase is given.
  invoke("offsite_restore", restoring(report["built"]["name"].string_or(), "any"));
}

TEST_F(Offsite, AnArchiveThatDoesNotOpenChangesNothing) {
  const std::string name(tick()["built"]["name"].string_or());
  EXPECT_EQ(failure("offsite_restore", restoring(name, "guess")), "decrypt: the passphrase is wrong");
  // The name is joined to the archives folder and refused if it climbs out of it.
  EXPECT_EQ(failure("offsite_restore", restoring("../../data/tessaron.db")),
            "destination: bad relative path: archives/../../data/tessaron.db");
  const auto archive = share / "archives" / name;
  // Cuts off the last 100 bytes. The passphrase is right this time, so the message has to tell
  // damage from a wrong guess.
  fs::resize_file(archive, fs::file_size(archive) - 100);
  EXPECT_EQ(failure("offsite_restore", restoring(name)), "decrypt: the file is damaged or cut short");

  EXPECT_TRUE(fs::is_empty(data_directory / "backups"));
  open_order();
}

TEST_F(Offsite, PhotosTravelApartAndComeBackOnce) {
  // Two addresses with the same bytes: one upload serves both, so the other counts as skipped.
  run_sql(R"sql(INSERT INTO image_cache (url, content_type, bytes, fetched_at) VALUES
      ('a', 'image/svg+xml', CAST('<svg/>' AS BLOB), ''), ('b', 'image/svg+xml', CAST('<svg/>' AS BLOB), ''))sql");
  const auto sent = tick();
  EXPECT_EQ(sent["photosUploaded"], 1);
  EXPECT_EQ(sent["photosSkipped"], 1);

  invoke("offsite_restore", restoring(sent["built"]["name"].string_or()));
  follow_restart();
  // The archive itself carries no photos; the next tick fetches both rows back from the one stored
  // copy.
  EXPECT_EQ(rows("SELECT COUNT(*) FROM image_cache"), "0");
  EXPECT_EQ(tick()["photosRefilled"], 2);

  // Refilling happens once after a restore, so a photo deleted later stays deleted.
  run_sql("DELETE FROM image_cache WHERE url = 'a'");
  tick();
  EXPECT_EQ(rows("SELECT url, CAST(bytes AS TEXT) FROM image_cache"), "b|<svg/>");
}

}  // namespace
}  // namespace tessaron::test
