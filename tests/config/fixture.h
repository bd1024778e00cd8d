#pragma once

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

}  // namespace tessaron::config
