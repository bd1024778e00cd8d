/*
 * Exercises the small helpers that the rest of the program builds on: logging, text, errors,
 * money, encoding, ids, calendar and files. Most tests are tables of inputs with exact results,
 * chosen at the edges where a rounding, a length or a range changes the outcome. The tests of ids
 * and files work on the real system, with a forked child and temporary folders, so they depend on
 * the order in which descriptors, modes and flags are changed. The log level is state of the whole
 * process, and the test that changes it sets it again at its end.
 */
#include <fmt/core.h>

#include <limits>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/calendar.h"
#include "base/encoding.h"
#include "base/ids.h"
#include "base/log.h"
#include "base/money.h"
#include "base/scope_exit.h"
#include "base/text.h"
#include "support/support.h"

/// Counts how often a line that mentions it is formatted.
struct Formatted {
  // Points at the counter of the test and does not own it. The formatter gets its argument as
  // const, so the count has to be reached through a pointer.
  int* count;
};

template <>
struct fmt::formatter<Formatted> {
  // Takes no format specification: it stops where it starts, which fits a plain {} and nothing
  // between the braces.
  constexpr auto parse(format_parse_context& context) { return context.begin(); }
  auto format(const Formatted& formatted, format_context& context) const {
    ++*formatted.count;
    return fmt::format_to(context.out(), "formatted");
  }
};

namespace tessaron {
namespace {

using test::must;

TEST(Log, FormatsNothingThatItWouldNotWrite) {
  int count = 0;
  // The level outlives this test, so what it was is noted first. The last line can bring back
  // Debug or Info, which are the two outcomes that this question tells apart.
  const bool was_verbose = log::lets_through(log::Level::Debug);
  log::set_level(log::Level::Error);
  log::warn("{}", Formatted{&count});
  EXPECT_EQ(count, 0);
  log::error("{}", Formatted{&count});
  EXPECT_EQ(count, 1);
  log::set_level(was_verbose ? log::Level::Debug : log::Level::Info);
}

TEST(Text, TrimsAndCountsUnicode) {
  EXPECT_EQ(trim("\u00A0\u2003 ხაჭა პური\t\n"), "ხაჭა პური");
  EXPECT_EQ(first_chars("héllo", 2), "hé");
  EXPECT_EQ(to_lower("ČAJ"), "čaj");
  EXPECT_EQ(parse_trimmed_integer(" +12 "), 12);
  // The lone FF becomes one replacement character and the whole é stays. E2 82 is the start of a
  // three-byte character that never ends, and each of its two bytes is replaced. The literal is
  // split because a hex escape would otherwise swallow the b after it.
  EXPECT_EQ(with_invalid_utf8_replaced("a\xFF"
                                       "b\xC3\xA9\xE2\x82"),
            "a\uFFFDbé\uFFFD\uFFFD");
  // Past and across runs of eight bytes that are all ASCII.
  EXPECT_EQ(find_invalid_utf8("0123456789abcdef\xC3\xA9"), std::nullopt);
  // The result is a byte offset, not a count of characters: 7 digits, 2 bytes of é and 9 more
  // characters put the bad byte at 18.
  EXPECT_EQ(find_invalid_utf8("0123456\xC3\xA9"
                              "789abcdef\xFF"),
            18);
  // A character cut short is reported at its first byte, 16, not where the text ends.
  EXPECT_EQ(find_invalid_utf8("0123456789abcdef\xE2\x82"), 16);
  // The last text is one more than the largest i64, so it is refused rather than wrapped or
  // clamped.
  for (const auto* text : {"", "-", "+-1", "1.0", "9223372036854775808"})
    EXPECT_FALSE(parse_integer(text)) << text;
}

TEST(Errors, NameTheirKindForTheLog) {
  const std::pair<Failure, std::string_view> cases[] = {
      {invariant("x"), "Invariant: x"},
      {approval_required("a manager has to agree"), "ApprovalRequired: a manager has to agree"},
      {master_outdated("update the master"), "MasterOutdated: update the master"},
      {storage_error("disk I/O error"), "storage: disk I/O error"},
      {projection_error("order.opened (epoch 2, seq 17) has no orderId"),
       "projection: order.opened (epoch 2, seq 17) has no orderId"},
      {internal_error("lost"), "internal: lost"},
  };
  for (const auto& [failure, expected] : cases) EXPECT_EQ(failure.error().describe(), expected);
}

TEST(Money, RoundsWithoutOverflowing) {
  constexpr auto largest = std::numeric_limits<i64>::max();
  // Rates are in basis points: 1000 of them are a tenth, and a tenth of 1005 is 100.5, which
  // rounds to 101. The case below of -5 / 2 = -2.5 gives -3, so a half moves away from zero on
  // both sides.
  EXPECT_EQ(percent_of(1005, 1000), 101);
  // The product does not fit in 64 bits although the result does, so the multiplication needs a
  // wider intermediate value.
  EXPECT_EQ(percent_of(largest, bp_per_whole), largest);
  EXPECT_EQ(mul_div_round(-5, 1, 2), -3);
  EXPECT_EQ(mul_div(largest, 6, 7), 7905747460161236406);
  EXPECT_FALSE(checked_add(largest, 1));
  EXPECT_FALSE(mul_div(1, 1, 0));
}

TEST(Encoding, Base64IsReadOnlyInItsCanonicalForm) {
  // The lengths run from zero to four bytes, which covers every remainder by three and so each
  // amount of padding.
  for (const auto* bytes : {"", "f", "fo", "foo", "\xff\xfe\x01\x02"})
    EXPECT_EQ(must(from_base64(base64(bytes))), bytes);
  EXPECT_EQ(base64("fo"), "Zm8=");
  // Zm9= differs from Zm8= only in the spare bits that padding leaves over. A lenient reader would
  // give "fo" for both, and then two texts would stand for the same bytes.
  for (const auto* text : {"Zm8", "Zm8==", "Zm9=", "Zm 8=", "Z", "===="})
    EXPECT_FALSE(from_base64(text)) << text;
}

TEST(Ids, AlwaysIncrease) {
  std::string last = new_id();
  EXPECT_THAT(last,
              testing::MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-7[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));
  for (int made = 0; made < 10'000; ++made) {
    const auto next = new_id();
    // The exchange hands back the previous id and keeps the new one for the next round. Comparing
    // as text is enough, since the digits are lowercase hex at fixed places with the most
    // significant first.
    ASSERT_LT(std::exchange(last, next), next);
  }
}

TEST(Ids, AChildOfAForkMintsItsOwn) {
  (void)new_id();  // The parent's store of random bytes is filled, and the child is born with a copy of it.
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const auto id = new_id();
    // The child leaves by _exit, so it runs none of the test program's exit handlers and does not
    // flush output buffers it inherited. Its status tells the parent whether the whole id was
    // written.
    _exit(write(pipe_ends[1], id.data(), id.size()) == static_cast<ssize_t>(id.size()) ? 0 : 1);
  }
  // The parent gives up its own writing end before it reads. Otherwise a child that died without
  // writing would leave the read waiting for good instead of ending it.
  close(pipe_ends[1]);
  const auto parents = new_id();
  std::string childs(parents.size(), '\0');
  EXPECT_EQ(read(pipe_ends[0], childs.data(), childs.size()), static_cast<ssize_t>(childs.size()));
  close(pipe_ends[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_EQ(status, 0);
  // The time of both may be the same millisecond; the random part is not the same.
  EXPECT_NE(childs.substr(childs.size() - 12), parents.substr(parents.size() - 12));
}

TEST(Calendar, WritesTimesAndDaysAsTheZoneLibraryDoes) {
  std::vector<Instant> times;
  for (const auto* text : {"1969-12-31T23:59:59.999Z", "1970-01-01T00:00:00Z", "2024-02-29T23:59:59.001Z",
                           "2026-12-31T23:59:59.999Z", "0999-12-31T23:59:59.5Z", "1000-01-01T00:00:00Z",
                           "9999-12-31T23:59:59.999Z", "0001-01-01T00:00:00Z"})
    times.push_back(parse_timestamp(text).value());
  times.push_back(Instant(std::chrono::milliseconds(253'402'300'800'000)));  // 10000-01-01
  // Each step is 1000 days less 62.877 seconds, so the samples move through the years and drift in
  // their time of day and milliseconds. The end is looked up by index on every pass, because
  // push_back may move the elements.
  for (Instant time = times[1]; time < times[3]; time += std::chrono::milliseconds(86'399'937'123))
    times.push_back(time);
  for (const auto time : times) {
    EXPECT_EQ(timestamp(time), format_utc(time, "%E4Y-%m-%dT%H:%M:%E3SZ"));
    const Date day(Zone().local(time));
    EXPECT_EQ(format_date(day), fmt::format("{:04}-{:02}-{:02}", day.year(), day.month(), day.day()));
  }
}

TEST(Calendar, ReadsTimesAndZonesStrictly) {
  // The fourth digit of the fraction is cut off, not rounded: .1239 becomes .123. The offset is
  // taken away, so 03:30 at +02:00 is 01:30 in UTC.
  const auto time = parse_timestamp("2026-03-29T03:30:00.1239+02:00").value();
  EXPECT_EQ(timestamp(time), "2026-03-29T01:30:00.123Z");
  EXPECT_EQ(timestamp_to_the_second(time), "2026-03-29T01:30:00Z");
  // Berlin moves to summer time at 01:00 UTC on this day, so 01:30 UTC is already 03:30 there;
  // with the winter offset the hour would be 2.
  EXPECT_EQ(Zone::named("Europe/Berlin")->local(time).hour(), 3);
  EXPECT_EQ(iso_weekday(*parse_date("2026-03-29")), 7);
  EXPECT_FALSE(parse_timestamp("2026-03-29T03:30:00"));
  EXPECT_FALSE(parse_date("2026-02-30"));
  for (const auto* name : {"", "/etc/localtime", "Europe/../UTC", "localtime", "Mars/Base"})
    EXPECT_FALSE(Zone::named(name)) << name;
}

TEST(Files, AnAtomicWriteLeavesOnlyTheFile) {
  const test::TempDir dir;
  must(write_file_atomically(dir / "key", "old"));
  must(write_file_atomically(dir / "key", "new", FileAccess::OwnerOnly));
  EXPECT_EQ(must(read_file(dir / "key")), "new");
  EXPECT_EQ(fs::status(dir / "key").permissions(), fs::perms::owner_read | fs::perms::owner_write);

  fs::create_directory(dir / "taken");
  EXPECT_FALSE(write_file_atomically(dir / "taken", "content"));
  // The two entries are the file and the folder named taken. A temporary file left behind by
  // either the successful writes or the failed one would be a third.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 2);
}

TEST(Files, ClosingATreeToOthersKeepsTheOwnersRightsAndFollowsNoLink) {
  const test::TempDir dir, outside;
  const auto tree = dir / "data";
  fs::create_directories(tree / "releases" / "0.5.0");
  must(write_file_atomically(tree / "tessaron.db", ""));
  must(write_file_atomically(tree / "releases" / "0.5.0" / "tessaron-pos", ""));
  must(write_file_atomically(outside / "elsewhere", ""));
  fs::create_directory_symlink("0.5.0", tree / "releases" / "current");
  fs::create_symlink(outside / "elsewhere", tree / "link");
  // As an earlier build's umask left them, and a release's program as its package holds it.
  const auto read_write = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                          fs::perms::group_write | fs::perms::others_read | fs::perms::others_write;
  for (const auto& folder : {tree, tree / "releases", tree / "releases" / "0.5.0"})
    fs::permissions(folder, fs::perms::all);
  fs::permissions(tree / "tessaron.db", read_write);
  fs::permissions(tree / "releases" / "0.5.0" / "tessaron-pos", fs::perms::owner_all | fs::perms::group_read |
                                                                    fs::perms::others_read |
                                                                    fs::perms::others_exec);
  fs::permissions(outside / "elsewhere", fs::perms::owner_read | fs::perms::others_read);

  // Three folders and two files change. The two links are not counted, and the file outside that
  // one of them points to keeps its mode below. A second run finds nothing left to change and
  // counts 0.
  EXPECT_EQ(must(close_to_others(tree)), 5);
  const auto owner_rw = fs::perms::owner_read | fs::perms::owner_write;
  EXPECT_EQ(fs::status(tree).permissions(), owner_rw | fs::perms::owner_exec);
  EXPECT_EQ(fs::status(tree / "tessaron.db").permissions(), owner_rw);
  EXPECT_EQ(fs::status(tree / "releases" / "0.5.0" / "tessaron-pos").permissions(), fs::perms::owner_all);
  EXPECT_EQ(fs::status(outside / "elsewhere").permissions(), fs::perms::owner_read | fs::perms::others_read);
  EXPECT_EQ(must(close_to_others(tree)), 0);
  EXPECT_EQ(must(close_to_others(dir / "never made")), 0);
}

/// Makes a folder immutable, or takes that away: then not even its owner may change its mode, as with a
/// folder that another account owns. False where this process or its file system cannot.
bool set_immutable(const fs::path& folder, bool immutable) {
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return false;
  int flags = 0;
  // The flags are read first so that the others on the folder survive the change. If reading
  // fails, the write below is not tried.
  bool done = ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
  flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
  done = done && ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
  ::close(descriptor);
  return done;
}

TEST(Files, AnEntryThatCannotBeClosedLeavesNoOtherOpen) {
  const test::TempDir dir;
  const auto tree = dir / "data";
  fs::create_directories(tree / "logs");
  must(write_file_atomically(tree / "tessaron.db", ""));
  must(write_file_atomically(tree / "logs" / "tessaron.log", ""));
  const auto open_to_all =
      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
  for (const auto& file : {tree / "tessaron.db", tree / "logs" / "tessaron.log"})
    fs::permissions(file, open_to_all);
  fs::permissions(tree, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  if (!set_immutable(tree, true))
    GTEST_SKIP() << "this file system or account cannot make a folder immutable";
  // Declared after the temporary folder and so destroyed before it: the flag has to be gone before
  // the folder's contents can be removed. It also runs when an expectation fails.
  const ScopeExit mutable_again([&] { set_immutable(tree, false); });

  // The folder itself keeps its mode, and says so; what lies in it is closed all the same.
  EXPECT_FALSE(close_to_others(tree));
  EXPECT_EQ(fs::status(tree / "tessaron.db").permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(tree / "logs" / "tessaron.log").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(tree / "logs").permissions(), fs::perms::owner_all);
}

}  // namespace
}  // namespace tessaron
