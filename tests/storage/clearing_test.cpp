/*
 * Fills a fresh database with a row in nearly every table, runs one of the storage deletions on
 * it, and then judges the result by which tables still hold rows. The fixture reads the table
 * names from the schema itself, so a new table is filled without a change here. The tests compare
 * names for most tables, and contents only where a deletion rewrites rows.
 */
#include "storage/clearing.h"
#include "db/database.h"
#include "support/engine/engine_test.h"

namespace tessaron::test {
namespace {

/// A database with one row in every table, so that what a deletion leaves behind shows by name.
class Clearing : public testing::Test {
 protected:
  Clearing() : db(must(db::open_database(folder.path() / "books.db"))) {
    // The rows go in by table list order, so a child row may come before its parent.
    must(db.run_script("PRAGMA foreign_keys = OFF"));
    // `sync_state` is left without a filler row, because the wipe test puts in its own rows and
    // compares the whole table.
    const auto tables = must(db.all<std::string>(R"sql(
        SELECT name FROM pragma_table_list
        WHERE schema = 'main' AND type = 'table' AND name NOT LIKE 'sqlite_%' AND name <> 'sync_state')sql"));
    for (const auto& table : tables) {
      // Every column gets a value of its own declared kind, the key columns included.
      const auto values = must(db.one<std::string>(
          "SELECT group_concat(CASE WHEN type LIKE '%INT%' THEN '1' ELSE '''1''' END, ', ') "
          "FROM pragma_table_info(?1)",
          table));
      // With no column list the values must follow the table's column order: a TEXT and then an
      // INTEGER column give `'1', 1`.
      must(db.run_script(fmt::format("INSERT INTO {} VALUES ({})", db::quote_identifier(table), values)));
    }
    // The deletions under test run with foreign keys enforced.
    must(db.run_script("PRAGMA foreign_keys = ON"));
  }

  // Names come sorted and joined by single spaces, or as an empty string when every table is
  // empty. Unlike the constructor's list, this one includes `sync_state`.
  std::string tables_with_rows() {
    std::string kept;
    const auto tables = must(
        db.all<std::string>("SELECT name FROM pragma_table_list WHERE schema = 'main' AND type = 'table' "
                            "AND name NOT LIKE 'sqlite_%' ORDER BY name"));
    for (const auto& table : tables) {
      if (must(db.exists(fmt::format("SELECT 1 FROM {}", db::quote_identifier(table)))))
        kept += (kept.empty() ? "" : " ") + table;
    }
    return kept;
  }

  // Declared before `db`, so the folder exists when the database is opened and outlives the
  // connection.
  const TempDir folder;
  db::Connection db;
};

TEST_F(Clearing, TakesTheBooksAndLeavesTheSetUp) {
  must(storage::delete_trading_history(db));
  const auto kept = tables_with_rows();
  // The spaces around each name make it match whole names only: ` orders ` is not found in
  // `old_orders`.
  for (const auto* books : {" checks ", " check_lines ", " returns ", " return_lines ", " orders ",
                            " tenders ", " order_events ", " close_queue ", " offline_commands "}) {
    EXPECT_FALSE((" " + kept + " ").contains(books)) << books;
  }
  for (const auto* set_up :
       {" venue_config ", " staff ", " device_registry ", " image_cache ", " email_outbox ",
        " b2b_documents ", " b2b_document_history ", " catalog_cache "}) {
    EXPECT_TRUE((" " + kept + " ").contains(set_up)) << set_up;
  }
}

TEST_F(Clearing, ATrainingCopyKeepsNothingThatReachesOut) {
  must(
      db.run("INSERT INTO venue_config (key, value) VALUES ('backup.destination', '{}'), ('fiscal.path', "
             "'\"device\"'), ('venue.name', '\"Roma\"')"));
  must(storage::prepare_training_copy(db));
  const auto kept = " " + tables_with_rows() + " ";
  for (const auto* gone : {" checks ", " check_lines ", " returns ", " return_lines ", " email_outbox ",
                           " b2b_documents ", " b2b_document_history ", " order_events "}) {
    EXPECT_FALSE(kept.contains(gone)) << gone;
  }
  EXPECT_TRUE(kept.contains(" staff "));
  // Key `1` is the fixture's filler row. The rest must match exactly, so `backup.destination` has
  // to be gone, `fiscal.path` turns from "device" to "none", and the venue's name stays.
  EXPECT_EQ(rows_of(db, "SELECT key, value FROM venue_config WHERE key NOT IN ('1') ORDER BY key"),
            R"(agent.enabled|false
b2b.enabled|false
cameras.enabled|false
email.enabled|false
fiscal.path|"none"
intake.enabled|false
kiosk.enabled|false
lan.advertise|false
lan.enabled|false
payments.terminals|[]
telemetry.enabled|false
updates.autoCheck|false
venue.name|"Roma")");
}

TEST_F(Clearing, AWipeKeepsOnlyTheBirthAndTheNextEpoch) {
  must(
      db.run_script("INSERT INTO sync_state VALUES ('db.created_at', 'then'), ('venue_epoch', '3'), "
                    "('replica_cursor', '9')"));
  must(storage::wipe_local_data(db));
  // An exact match, so even the set-up tables that the other deletions keep must be empty.
  EXPECT_EQ(tables_with_rows(), "sync_state");
  EXPECT_EQ(rows_of(db, "SELECT key, value FROM sync_state ORDER BY key"),
            "db.created_at|then\nvenue_epoch|4");
}

}  // namespace
}  // namespace tessaron::test
