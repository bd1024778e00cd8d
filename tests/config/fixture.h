#pragma once

#include "base/files.h"
#include "base/log.h"
#include "base/text.h"
#include "db/database.h"
#include "support/support.h"

namespace tessaron::config {

using test::error_of;
using test::must;
using test::parsed;

/// A venue's database, written directly.
class ConfigTest : public testing::Test {
 protected:
  void set(std::string_view key, std::string_view value) {
    must(db.run("INSERT OR REPLACE INTO venue_config (key, value) VALUES (?1, ?2)", key, value));
  }

  void hire(std::string_view id, std::string_view role, bool active = true) {
    must(db.run("INSERT OR REPLACE INTO staff (id, name, role, active) VALUES (?1, ?1, ?2, ?3)", id, role,
                active));
  }

  db::Connection db = must(db::open_database(":memory:"));
};

/// What is logged from its making on, as the log's file has it: "[warning] …", one line each.
class LogLines {
 public:
  LogLines() : from_(must(read_file(file())).size()) {}

  std::string text() const { return must(read_file(file())).substr(from_); }

  /// How many lines hold this text.
  std::size_t count(std::string_view part) const {
    // The lines point into the text, which has to outlive them.
    const auto logged = text();
    std::size_t lines = 0;
    for (const auto line : split(logged, '\n')) lines += line.contains(part) ? 1 : 0;
    return lines;
  }

 private:
  /// One file for the whole test program, since the log cannot let go of one.
  static const fs::path& file() {
    static const test::TempDir folder;
    static const fs::path path = [] {
      must(log::also_to_file(folder / "log", std::size_t{64} << 20, 1));
      return folder / "log";
    }();
    return path;
  }

  std::size_t from_;
};

}  // namespace tessaron::config
