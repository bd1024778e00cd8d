/*
 * Opens database files in various states with open_database and compares what it leaves behind. An
 * empty file gets the full schema, an older one is brought to the same shape with its values kept,
 * and a file that is no database stays as it was. Older files are written through a plain
 * Connection, which adds no schema of its own, so that open_database is the first to upgrade them.
 * Rows that lack derived values get them on the next open, and opening once more must not add them
 * twice.
 */
#include "base/text.h"
#include "db/database.h"
#include "support/support.h"

namespace tessaron::test {
namespace {

class Schema : public testing::Test {
 protected:
  void write_old_file(std::string_view sql) { must(must(db::Connection::open(file)).run_script(sql)); }

  // Every row must be text, since reading NULL as a string is an error. Queries that may meet NULL
  // therefore wrap it in json_array or COALESCE.
  static std::string texts(db::Connection& db, std::string_view sql) {
    return join(must(db.all<std::string>(sql)), " ");
  }

  /// Every column, index and view, in a form that does not depend on how the file came by them.
  static std::string shape(db::Connection& db) {
    // A column without a default has a NULL there, and joining that with || would make the whole
    // line NULL, so quote turns it into the word NULL. Position is not part of the line, because a
    // column added to an old table comes last. The column named unknown is skipped: the older file
    // below has it and a fresh one does not.
    return texts(db, R"(
        SELECT m.name || '.' || c.name || ':' || c.type || c."notnull" || quote(c.dflt_value)
          FROM sqlite_master m, pragma_table_info(m.name) c WHERE m.type = 'table' AND c.name != 'unknown'
        UNION SELECT sql FROM sqlite_master WHERE type != 'table' AND sql IS NOT NULL)");
  }

  TempDir folder;
  fs::path file = folder / "tessaron.db";
};

TEST_F(Schema, AnEmptyFileGetsEverythingAndASecondOpenChangesNothing) {
  must(write_file_atomically(file, ""));
  auto db = must(db::open_database(file));
  // Tables that SQLite makes for itself are left out of the count. Adding a table to the schema
  // means raising the number here.
  EXPECT_EQ(must(db.one<i64>(
                "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'")),
            51);
  EXPECT_EQ(texts(db, "PRAGMA journal_mode"), "wal");
  EXPECT_EQ(must(db.one<i64>("PRAGMA synchronous")), 2);
  EXPECT_THAT(
      error_of(db.run("INSERT INTO purchase_receipts VALUES ('r', 'no such order', '{}', '', '', 0)")),
      testing::HasSubstr("FOREIGN KEY"));

  must(db.run("INSERT INTO sync_state VALUES ('db.created_at', 'today')"));
  // SQLite changes this number for a connection when another one commits to the file. Finding it
  // the same after the second open shows that the open wrote nothing.
  const auto version = must(db.one<i64>("PRAGMA data_version"));
  auto again = must(db::open_database("file:" + file.string() + "?cache=private"));
  EXPECT_EQ(texts(again, "SELECT value FROM sync_state"), "today");
  EXPECT_EQ(must(db.one<i64>("PRAGMA data_version")), version);
}

TEST_F(Schema, AnOlderFileReachesTheCurrentShapeWithEveryValue) {
  write_old_file(R"(
      CREATE TABLE staff (id TEXT PRIMARY KEY, name TEXT NOT NULL, role TEXT NOT NULL, pin_hash TEXT,
                          active INTEGER NOT NULL DEFAULT 1, source TEXT NOT NULL DEFAULT 'sync');
      INSERT INTO staff (id, name, role) VALUES ('s', 'Nino', 'gm');

      CREATE TABLE orders (id TEXT PRIMARY KEY, business_date TEXT NOT NULL, order_type TEXT NOT NULL,
                           channel TEXT NOT NULL, brand TEXT NOT NULL, status TEXT NOT NULL,
                           opened_by_staff_id TEXT NOT NULL, opened_at TEXT NOT NULL, created_at TEXT NOT NULL,
                           updated_at TEXT NOT NULL, age_verified_at TEXT);
      CREATE INDEX idx_orders_parent ON orders (id);
      INSERT INTO orders VALUES ('o', '2026-01-02', 'dine_in', 'dine_in', 'house', 'open', 's', 't', 't', 't', 'a');

      CREATE TABLE external_orders (
        id TEXT PRIMARY KEY, platform TEXT NOT NULL, brand TEXT NOT NULL, status TEXT NOT NULL,
        payment_type TEXT NOT NULL, total_minor INTEGER NOT NULL, payload TEXT NOT NULL, courier_name TEXT,
        unknown TEXT, received_at TEXT NOT NULL, updated_at TEXT NOT NULL);
      CREATE INDEX idx_external_orders_received ON external_orders (received_at);
      INSERT INTO external_orders VALUES ('x', 'p', 'b', 'pending', 'paid', 1, '{}', 'Gio', 'kept', 't', 't');

      CREATE TABLE stock_units (id TEXT PRIMARY KEY, on_hand INTEGER, reserved INTEGER NOT NULL, location TEXT);
      INSERT INTO stock_units VALUES ('counted', 7, 2, 'Fridge'), ('uncounted', NULL, 0, NULL);
      CREATE TABLE stock_movements (id TEXT PRIMARY KEY, stock_unit_id TEXT, kind TEXT, delta INTEGER,
                                    counted INTEGER, unit_cost_minor INTEGER, staff_id TEXT, created_at TEXT);
      INSERT INTO stock_movements VALUES ('m1', 'counted', 'receive', 3, NULL, 40, 's', '1'),
                                         ('m2', 'counted', 'receive', 4, NULL, 55, 's', '2');)");

  auto db = must(db::open_database(file));
  auto fresh = must(db::open_database(folder / "fresh.db"));
  // Upgrading and creating have to end in the same schema, so a change made on only one of the two
  // paths fails here.
  EXPECT_EQ(shape(db), shape(fresh));
  // The old table had no pin_attempts, so the row it already held must get the default 0.
  EXPECT_EQ(texts(db, "SELECT json_array(name, pin_attempts) FROM staff"), R"(["Nino",0])");
  EXPECT_EQ(texts(db, "SELECT json_array(brand, age_verified_at, source, customer_vat_exempt) FROM orders"),
            R"(["house","a","pos",0])");
  // The insert names no brand. The old table declared brand NOT NULL without a default, so this
  // works only if the upgrade lifted that rule.
  must(db.run(
      R"(INSERT INTO orders (id, business_date, order_type, channel, status, opened_by_staff_id, opened_at,
                                      created_at, updated_at)
                 VALUES ('of several brands', '', '', '', 'open', '', '', '', ''))"));
  // A column that the current schema does not have is kept along with its value.
  EXPECT_EQ(texts(db, "SELECT json_array(brand, courier_name, unknown) FROM external_orders"),
            R"(["b","Gio","kept"])");
  // Quantities are now in thousandths: 7 on hand becomes 7000 and 2 reserved becomes 2000. The
  // cost is that of the latest delivery, 55 from m2 and not 40 from m1, so 55000. A quantity never
  // counted stays null and does not turn into 0.
  EXPECT_EQ(
      texts(db, "SELECT json_array(on_hand_milli, reserved_milli, location, cost_milli) FROM stock_units"),
      R"([7000,2000,"Fridge",55000] [null,0,null,null])");
  EXPECT_EQ(texts(db, "SELECT json_array(delta_milli, counted_milli) FROM stock_movements"),
            "[3000,null] [4000,null]");
}

TEST_F(Schema, OlderRowsGetTheirSearchKeysAndHistories) {
  // The first open creates the current schema, and the script then adds rows as an older program
  // would have left them, without search digits or history.
  must(must(db::open_database(file)).run_script(R"(
      INSERT INTO customers (id, kind, display_name, phone, created_at, updated_at)
      VALUES ('c', 'individual', 'Nino', '+995 (555) 12-34', '', '');
      INSERT INTO b2b_documents (id, idempotency_key, kind, business_date, draft, gross_total, status, rsge_number,
                                 prev_document_id, requested_by, requested_at, updated_at)
      VALUES ('sent', 'a', 'invoice', '', '{}', 1, 'sent', 'N7', NULL, 's', '1', '3'),
             ('queued', 'b', 'invoice', '', '{}', 1, 'queued', NULL, 'sent', 's', '2', '2');
      INSERT INTO stock_units (id, cost_milli, cost_source) VALUES ('typed', 1500, 'typed'), ('received', NULL, NULL);
      INSERT INTO stock_movements (id, stock_unit_id, kind, unit_cost_minor, staff_id, created_at)
      VALUES ('m1', 'typed', 'receive', 9, 's', '1'), ('m2', 'received', 'receive', 7, 's', '1');)"));
  // This open fills in what the rows lack. The next one has the same work before it again and must
  // find it done, or the history would list its entries twice.
  must(db::open_database(file));

  auto db = must(db::open_database(file));
  EXPECT_EQ(texts(db, "SELECT phone_digits FROM customers"), "9955551234");
  // The sent document has a number and so gets two entries, requested and recorded. The queued one
  // has no number yet, only a previous document, which its single entry names as the one it
  // corrects.
  EXPECT_EQ(
      texts(db,
            "SELECT document_id || ':' || act || COALESCE(detail, '') FROM b2b_document_history ORDER BY id"),
      R"(sent:requested sent:recorded{"number":"N7"} queued:requested{"corrects":"sent"})");
  // Costs come from deliveries only until the first unit has a cost of its own, which they must not undo.
  EXPECT_EQ(texts(db, "SELECT id || ':' || COALESCE(cost_milli, '-') FROM stock_units ORDER BY id"),
            "received:- typed:1500");
}

TEST_F(Schema, AFileThatIsNoDatabaseIsLeftUntouched) {
  const std::string letter(5000, 'x');
  must(write_file_atomically(file, letter));
  EXPECT_EQ(error_of(db::open_database(file)), "file is not a database: " + file.string());
  EXPECT_EQ(must(read_file(file)), letter);
  // The folder holds the one file and nothing else, so the refused open has left no journal or log
  // behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), {}), 1) << "no journal beside it";
}

}  // namespace
}  // namespace tessaron::test
