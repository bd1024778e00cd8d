/*
 * Checks how backup and archive names are written, read back and used to choose which archives to
 * retire. The ladder test builds its archive names from `evening`, so it needs neither files nor
 * the real time.
 */
#include "storage/names.h"

#include "support/support.h"

namespace tessaron::test {
namespace {

using namespace std::chrono_literals;

const Instant evening = *parse_timestamp("2025-03-07T21:04:09Z");

// A hyphen separates the parts of a name, so the version's own become underscores. A dot stays in
// v1.2 but not at the end or beside another dot, and the two-byte é gives one underscore.
TEST(BackupNames, AnyReasonGivesANameThatCanBeRestored) {
  const std::pair<const char*, const char*> cases[] = {
      {"before upgrade!", "before_upgrade_"},
      {"v1.2", "v1.2"},
      {"done.", "done_"},
      {"a..b", "a__b"},
      {"../../etc", "______etc"},
      {"café", "caf_"},
  };
  for (const auto& [reason, label] : cases) {
    EXPECT_EQ(storage::backup_stem(evening, "2.0.0-beta+3", reason),
              std::string("tessaron-20250307-210409Z-v2.0.0_beta_3-") + label);
  }
}

// The reason keeps its own hyphens and dots, as pre-x.1 does. A seventh digit in the time makes
// the name unreadable, and the whole of it then stands as `created_at`.
TEST(BackupNames, AreReadAsFarAsTheyFollowTheConvention) {
  const std::pair<std::string, std::string> cases[] = {
      {"tessaron-20250307-210409Z-v1.4.0-pre-x.1.db", "2025-03-07T21:04:09Z 1.4.0 pre-x.1"},
      {"tessaron-20250307-210409-v1.0.db", "2025-03-07T21:04:09Z 1.0 -"},
      {"tessaron-20250307-210409Z-1.0-x.db", "2025-03-07T21:04:09Z - x"},
      {"tessaron-20250307-210409.db", "2025-03-07T21:04:09Z - -"},
      {"tessaron-20250307-2104091Z-v1-x.db", "tessaron-20250307-2104091Z-v1-x.db - -"},
      {"notes.db", "notes.db - -"},
  };
  for (const auto& [name, facts] : cases) {
    const auto backup = storage::read_backup_name(name);
    EXPECT_EQ(fmt::format("{} {} {}", backup.created_at, backup.app_version.value_or("-"),
                          backup.reason.value_or("-")),
              facts);
  }
}

// 9 characters of prefix, 8 of date, a hyphen and 6 of time make 24. Digits are required but their
// range is not checked: month 13 and hour 99 pass.
TEST(ArchiveNames, AreDatedByTheirFirst24CharactersAlone) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"tessaron-20250307-210409", "2025-03-07T21:04:09Z"},
      {"tessaron-20251307-990409 anything", "2025-13-07T99:04:09Z"},
      {"tessaron-20250307-21040", "-"},
      {"Tessaron-20250307-210409Z", "-"},
      {"tessaron-2025O307-210409Z", "-"},
      {"tessaron-20250307_210409Z", "-"},
  };
  for (const auto& [name, created_at] : cases) {
    EXPECT_EQ(storage::time_in_name(name).value_or("-"), created_at) << name;
  }
}

TEST(RetentionLadder, KeepsDaysThenWeeksThenMonths) {
  std::vector<std::string> names{"notes.txt", "tessaron-20250307-235959Z-v1-offsite.db.zst.part",
                                 storage::offsite_archive_name(evening - 1h, "1")};
  for (int age = 0; age < 45; ++age) names.push_back(storage::offsite_archive_name(evening - 24h * age, "1"));

  const auto retired = storage::archive_retention_ladder(names);
  std::string kept;
  for (const auto& name : names) {
    if (std::ranges::count(retired, name) == 0)
      kept += name.ends_with(".age") ? name.substr(13, 7) + " " : "other ";
  }
  // Seven days reach back to 1 March. Weeks end on Sunday and add 23 and 16 February, 2 March
  // being kept already; 28 February and 31 January are the last of their months. The archive of
  // 20:04 on 7 March goes, as a later one covers that day.
  EXPECT_EQ(
      kept,
      "other other 0307-21 0306-21 0305-21 0304-21 0303-21 0302-21 0301-21 0228-21 0223-21 0216-21 0131-21 ");
}

}  // namespace
}  // namespace tessaron::test
