#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <source_location>

#include "base/files.h"
#include "json/json.h"

/// What every native test may need.
namespace tessaron::test {

/// Ends the test, naming the line that called `must`.
[[noreturn]] void abandon(std::string_view why, std::source_location where);

/// The value of a result that has to have one.
template <class T, class E>
T must(std::expected<T, E> result, std::source_location where = std::source_location::current()) {
  if (!result) abandon(Error(result.error()).describe(), where);
  return *std::move(result);
}

/// The message of a result's error, or "(no error)".
template <class T, class E>
std::string error_of(const std::expected<T, E>& result) {
  return result ? "(no error)" : result.error().message;
}

/// A JSON literal.
json::Value parsed(std::string_view text, std::source_location where = std::source_location::current());

/// How a record reads from a parsed value, written back as the log holds it (keys in byte order), or why it
/// does not read.
template <class T>
std::string read_value(std::string_view text) {
  const auto record = json::from_value<T>(parsed(text));
  return record ? json::to_value(*record).dump() : record.error().message;
}

/// How a record reads from its text, written back in its declared order as a stored document is, or why it
/// does not read.
template <class T>
std::string read_text(std::string_view text) {
  const auto record = json::from_text<T>(text);
  return record ? json::to_text(*record) : record.error().message;
}

/// How a record reads from a parsed value, as a command's payload arrives, written back in its declared
/// order, or why it does not read.
template <class T>
std::string read_value_as_text(std::string_view text) {
  const auto record = json::from_value<T>(parsed(text));
  return record ? json::to_text(*record) : record.error().message;
}

/// Texts and what each gives.
using Cases = std::initializer_list<std::pair<std::string_view, std::string_view>>;

/// Texts and what one reading gives for each.
inline void expect_all(std::string (*outcome)(std::string_view), Cases cases) {
  for (const auto& [text, expected] : cases) EXPECT_EQ(outcome(text), expected) << text;
}

/// A text, the reading it goes through, and what that gives.
struct ReadCase {
  std::string (*read)(std::string_view);
  std::string_view text;
  std::string_view outcome;
};

inline void expect_cases(std::initializer_list<ReadCase> cases) {
  for (const auto& [read, text, outcome] : cases) EXPECT_EQ(read(text), outcome) << text;
}

/// Texts and what each reads as from a parsed value.
template <class T>
void expect_reads(Cases cases) {
  expect_all(read_value<T>, cases);
}

/// A port of 127.0.0.1 that nothing listens on at the moment, below the range that the system hands out for
/// outgoing connections, so that no connection takes it before a server binds it.
u16 free_port();

/// A file of the source tree, such as "tests/fixtures/menu.json".
fs::path source_path(const fs::path& relative);

/// Starts a stand-in of tests/support that prints one line of JSON, such as {"port": N}, once it listens, and
/// answers its process and that line; null when it did not start.
std::pair<int, json::Value> start_stand_in(std::vector<std::string> words);
/// Ends a stand-in's process and waits for it.
void stop_stand_in(int process);

/// A fresh directory that is removed with all it holds.
class TempDir {
 public:
  TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();

  const fs::path& path() const { return path_; }
  fs::path operator/(const fs::path& name) const { return path_ / name; }

 private:
  fs::path path_;
};

}  // namespace tessaron::test

namespace tessaron::json {

/// Lets a failed expectation show the value.
void PrintTo(const Value& value, std::ostream* out);

}  // namespace tessaron::json

namespace tessaron {

/// In a test an enumerator equals its wire name, so that an assertion reads as the wire does. The product's
/// own code compares enumerators.
template <json::Enum E>
bool operator==(E value, std::string_view name) {
  return json::wire_name(value) == name;
}

/// Lets a failed expectation show an enumerator by its wire name.
template <json::Enum E>
void PrintTo(const E& value, std::ostream* out) {
  *out << json::wire_name(value);
}

}  // namespace tessaron
