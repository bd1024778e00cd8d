/*
 * Runs SQL through Connection against an in-memory database, or a file where a log or a second
 * connection matters, and checks the values and the exact error texts that come back. Reads are
 * strict: a column of another type, out of range or not UTF-8 is an error, not a conversion.
 * Transactions nest, and one that fails or throws takes back its own writes. The later tests cover
 * remembered_text, which keeps a setting's text between reads and has to drop it after any write,
 * rollback or foreign commit that may have changed it.
 */
#include "db/connection.h"

#include "support/support.h"

namespace tessaron::db {
namespace {

using test::error_of;
using test::must;

enum class Course { Starter, Main };
WIRE_NAMES(Course, "starter", "main");

// Two fields tolerate what the others refuse: notes falls back to an empty list when its JSON does
// not fit, and not_selected takes 7 when the query has no column of that name.
struct Plate {
  RECORD(Plate);
  FIELD(std::string, name);
  FIELD(std::optional<u32>, seat);
  FIELD(bool, sent);
  FIELD(Course, course);
  FIELD(std::vector<std::string>, notes, lenient_column);
  FIELD(std::optional<Bytes>, photo);
  FIELD_OR(i64, not_selected, 7);
};

class ConnectionTest : public testing::Test {
 protected:
  ConnectionTest() {
    // The columns declare no type, so SQLite stores each value as it was bound. That lets later
    // tests put text into seat and integers into name. The comment after the last semicolon must
    // not count as a further statement.
    must(db.run_script("CREATE TABLE plates (name UNIQUE, seat, sent, course, notes, photo); -- done"));
  }

  // The other columns stay NULL. Since name is UNIQUE, adding the same name twice fails, which the
  // transaction test uses as its error.
  Result<> add(std::string_view name) { return db.run("INSERT INTO plates (name) VALUES (?1)", name); }
  std::vector<std::string> names() {
    return must(db.all<std::string>("SELECT name FROM plates ORDER BY name"));
  }

  Connection db = must(Connection::open(":memory:"));
};

TEST_F(ConnectionTest, RowsFillRecordsByColumnName) {
  const auto insert = "INSERT INTO plates VALUES (?1, ?2, ?3, ?4, ?5, ?6)";
  // An empty optional becomes NULL, while an empty string and an empty Bytes stay values of length
  // zero: the photo reads back as [] here and as null for the soup.
  must(db.run(insert, "", std::optional<int>(), true, Course::Main, R"(["hot"])", Bytes()));
  must(db.run(insert, Values{"soup", 2, false, "starter", R"(["half", 1])", nullptr}));

  // The columns are selected in another order than the record declares them, so only matching by
  // name can fill it. The soup's notes hold the number 1, which is no string, so the whole list
  // reads as empty, without "half".
  EXPECT_EQ(
      json::to_text(must(db.all<Plate>("SELECT photo, notes, course, sent, seat, name FROM plates"))),
      R"([{"name":"","seat":null,"sent":true,"course":"main","notes":["hot"],"photo":[],"notSelected":7},)"
      R"({"name":"soup","seat":2,"sent":false,"course":"starter","notes":[],"photo":null,"notSelected":7}])");
  EXPECT_EQ(must(db.one<std::pair<i64, std::string>>("SELECT COUNT(*), MAX(name) FROM plates")),
            std::pair(2L, std::string("soup")));
  EXPECT_EQ(must(db.maybe<i64>("SELECT seat FROM plates WHERE name = ?1", "fish")), std::nullopt);
}

TEST_F(ConnectionTest, NothingIsConvertedOrGuessed) {
  // Even 1.0 is refused as an integer, though nothing would be lost. In x'61ff' the byte 61 is the
  // letter a and ff never occurs in UTF-8, so the error names byte 1.
  const std::pair<std::string, std::string_view> cases[] = {
      {error_of(db.one<i64>("SELECT 1.0 AS n")), "Invalid column type Real at index: 0, name: n"},
      {error_of(db.one<std::string>("SELECT NULL AS n")), "Invalid column type Null at index: 0, name: n"},
      {error_of(db.one<std::optional<i64>>("SELECT '1' AS n")),
       "Invalid column type Text at index: 0, name: n"},
      {error_of(db.one<u32>("SELECT -1")), "Integer -1 out of range at index 0"},
      {error_of(db.one<std::string>("SELECT CAST(x'61ff' AS TEXT)")),
       "invalid UTF-8 at byte 1 of the column at index 0"},
      {error_of(db.one<std::pair<i64, i64>>("SELECT 1")), "Invalid column index: 1"},
      {error_of(db.one<Plate>("SELECT 1 AS chair")), "Plate has no field for the column chair"},
      {error_of(db.one<i64>("SELECT 1 WHERE 0")), "Query returned no rows"},
      {error_of(db.one<i64>("SELECT ?1 + ?2", 1)),
       "Wrong number of parameters passed to query. Got 1, needed 2"},
      {error_of(db.run("SELECT 1")), "Execute returned results - did you mean to call query?"},
      {error_of(db.run("DELETE FROM plates; DROP TABLE plates")), "Multiple statements provided"},
  };
  for (const auto& [error, expected] : cases) EXPECT_EQ(error, expected);
}

TEST_F(ConnectionTest, AColumnReadWhereItLiesIsNotConvertedEither) {
  std::vector<std::string> seen;
  const auto outcome =
      db.each_row("SELECT 'soup', NULL, 7, CAST(x'61ff' AS TEXT)", {}, [&](Row& row) -> Result<> {
        // The text is copied into seen because SQLite keeps a column's memory only until the
        // statement moves on.
        seen.emplace_back(TRY(row.text(0)).value());
        // NULL is no error here: text and integer both report it as absent, whatever type was
        // asked for.
        EXPECT_EQ(must(row.text(1)), std::nullopt);
        EXPECT_EQ(must(row.integer(1)), std::nullopt);
        EXPECT_EQ(must(row.integer(2)), 7);
        EXPECT_EQ(error_of(row.integer(0)), "Invalid column type Text at index: 0, name: 'soup'");
        EXPECT_EQ(error_of(row.text(2)), "Invalid column type Integer at index: 2, name: 7");
        EXPECT_EQ(error_of(row.text(4)), "Invalid column index: 4");
        // The failing read leaves the callback through TRY, and each_row must hand that same error
        // on as its own outcome.
        TRY(row.text(3));
        return {};
      });
  EXPECT_EQ(error_of(outcome), "invalid UTF-8 at byte 1 of the column at index 3");
  EXPECT_EQ(seen, std::vector<std::string>{"soup"});
}

TEST_F(ConnectionTest, ParametersAreCountedAndBoundAsGiven) {
  must(add(""));
  const std::pair<std::string, std::string_view> cases[] = {
      {error_of(db.one<i64>("SELECT 1", 1)), "Wrong number of parameters passed to query. Got 1, needed 0"},
      {error_of(db.one<i64>("SELECT ?1 + ?2", 1, 2, 3)),
       "Wrong number of parameters passed to query. Got 3, needed 2"},
      {error_of(db.run("SELECT 1; -- the rest is a comment\n  ")),
       "Execute returned results - did you mean to call query?"},
  };
  for (const auto& [error, expected] : cases) EXPECT_EQ(error, expected);

  // A parameter used twice is still one parameter, so a single 7 fills both places and gives 49.
  EXPECT_EQ(must(db.one<i64>("SELECT ?1 * ?1", 7)), 49);
  EXPECT_EQ(must(db.one<i64>("SELECT COUNT(*) FROM plates WHERE name = ?1", "")), 1);
  EXPECT_EQ(must(db.one<i64>("SELECT COUNT(*) FROM plates WHERE name IS NULL")), 0);
  // SQLite binds a null data pointer as NULL, so empty bytes need care to arrive as a blob of
  // length zero.
  EXPECT_EQ(must(db.one<std::string>("SELECT typeof(?1)", Bytes())), "blob");
  // The row with the empty name was added at the top of this test, so the insert is ignored and
  // counts 0 rows.
  EXPECT_EQ(must(db.run_counting("INSERT OR IGNORE INTO plates (name) VALUES (?1)", "")), 0);
  EXPECT_EQ(must(db.run_counting("INSERT INTO plates (name) VALUES ('a'), ('b')")), 2);
  // Setting journal_mode returns a row. A script lets it pass, where run refuses a statement that
  // gives results.
  must(db.run_script("PRAGMA journal_mode = MEMORY; PRAGMA foreign_keys = ON;"));
}

TEST_F(ConnectionTest, AFailedReadGivesNoRowsAndLeavesTheStatementUsable) {
  for (int seat = 1; seat <= 10; ++seat)
    must(db.run("INSERT INTO plates (name, seat) VALUES (?1, ?2)", seat, seat));
  // Reading in order now meets four good integers and then a text. The call must return the error
  // and not the first four seats.
  must(db.run("UPDATE plates SET seat = 'five' WHERE seat = 5"));
  const auto seats = "SELECT seat FROM plates WHERE name + 0 >= ?1 ORDER BY name + 0";
  EXPECT_EQ(error_of(db.all<i64>(seats, 0)), "Invalid column type Text at index: 0, name: seat");
  // The same SQL runs again right after failing midway. It has to start from its first row with
  // the new parameter 6, not go on behind row 5 or keep the old 0.
  EXPECT_THAT(must(db.all<i64>(seats, 6)), testing::ElementsAre(6, 7, 8, 9, 10));

  // MAX over nothing but NULLs still gives one row, holding NULL. So the optional is absent, and
  // the plain string fails on the type and not for want of a row.
  EXPECT_EQ(must(db.one<std::optional<std::string>>("SELECT MAX(course) FROM plates")), std::nullopt);
  EXPECT_EQ(error_of(db.one<std::string>("SELECT MAX(course) AS latest FROM plates")),
            "Invalid column type Null at index: 0, name: latest");
  // Four rows match, because SQLite orders any text after every number: 8, 9, 10 and 'five'. Only
  // the first is read, so the text at the end does no harm.
  EXPECT_EQ(must(db.one<i64>("SELECT seat FROM plates WHERE seat > 7 ORDER BY seat")), 8);
  // A pair needs two columns and the query has one, but that is noticed only when a row is read,
  // and here there is none.
  EXPECT_TRUE(must(db.all<std::pair<i64, i64>>("SELECT seat FROM plates WHERE 0")).empty());
  EXPECT_EQ(must(db.one<bool>("SELECT -1")), true);
  EXPECT_EQ(must(db.one<bool>("SELECT 0")), false);
  EXPECT_EQ(must(db.one<u32>("SELECT 4294967295")), 4294967295U);
  EXPECT_EQ(error_of(db.one<u32>("SELECT 4294967296")), "Integer 4294967296 out of range at index 0");
  EXPECT_EQ(error_of(db.one<i32>("SELECT 2147483648")), "Integer 2147483648 out of range at index 0");
  EXPECT_EQ(error_of(db.one<Bytes>("SELECT 'text'")), "Invalid column type Text at index: 0, name: 'text'");
  EXPECT_FALSE(must(db.exists("SELECT 1 FROM plates WHERE seat = ?1", 99)));
}

TEST_F(ConnectionTest, ATransactionThatFailsOrThrowsLeavesNothing) {
  must(db.transaction([&]() -> Result<> {
    TRY(add("kept"));
    // The inner transaction adds "undone" and then fails on the duplicate "kept". Its own writes
    // go, while the outer one, which ignores the failure, still commits its "kept".
    EXPECT_FALSE(db.transaction([&]() -> Result<> {
      TRY(add("undone"));
      return add("kept");
    }));
    return {};
  }));
  // The insert succeeds before the throw, so "thrown" would show up in names() if the exception
  // passed through without a rollback.
  const auto throwing = [&]() -> Result<> {
    TRY(add("thrown"));
    throw std::logic_error("bug");
  };
  EXPECT_THROW((void)db.transaction(throwing), std::logic_error);
  EXPECT_THAT(names(), testing::ElementsAre("kept"));
}

TEST(Connection, ASavepointThatChangesMegabytesOfWhatWasThereHoldsItsJournalWhereverItGoes) {
  // A savepoint keeps the pages it changes as they were, in memory up to a bound and then in a file that
  // its memory is copied into. Twelve megabytes changed in one savepoint inside a transaction go past it.
  test::TempDir folder;
  auto file = must(Connection::open(folder / "file.db"));
  must(file.run_script("PRAGMA journal_mode = WAL; CREATE TABLE pages (id INTEGER PRIMARY KEY, body BLOB)"));
  must(file.transaction([&]() -> Result<> {
    for (int row = 0; row < 3000; ++row) TRY(file.run("INSERT INTO pages (body) VALUES (zeroblob(4000))"));
    return {};
  }));
  // The 3000 rows of 4000 bytes were committed beforehand, so the savepoint has about twelve
  // megabytes of old pages to keep. The insert comes first in the outer transaction, and the
  // nested one then becomes the savepoint.
  must(file.transaction([&]() -> Result<> {
    TRY(file.run("INSERT INTO pages (body) VALUES (NULL)"));
    return file.transaction([&] { return file.run("UPDATE pages SET body = randomblob(4000)"); });
  }));
  // That is the 3000 zeroed bodies and the one NULL. A body left NULL would not be counted, as
  // comparing NULL is never true.
  EXPECT_EQ(must(file.one<i64>("SELECT count(*) FROM pages WHERE body != zeroblob(4000)")), 3001);
  EXPECT_EQ(must(file.one<std::string>("PRAGMA integrity_check")), "ok");
}

TEST_F(ConnectionTest, AStatementCanRunInsideItself) {
  must(add("a"));
  must(add("b"));
  std::size_t pairs = 0;
  // The SQL is the same as in names(), letter for letter, so the inner read asks for a statement
  // that is still running. Sharing it would reset the outer loop; two outer rows times two names
  // must give 4.
  must(db.each_row("SELECT name FROM plates ORDER BY name", {}, [&](Row&) -> Result<> {
    pairs += names().size();
    return {};
  }));
  EXPECT_EQ(pairs, 4U);
}

/// A table of settings, as every command reads it, and a log whose trigger writes it too.
class RememberedTextTest : public testing::Test {
 protected:
  RememberedTextTest() {
    must(db.run_script(R"(
        PRAGMA journal_mode = WAL;
        CREATE TABLE config (key TEXT PRIMARY KEY, value TEXT NOT NULL);
        CREATE TABLE log (key TEXT, value TEXT);
        CREATE TRIGGER logged AFTER INSERT ON log BEGIN
          INSERT OR REPLACE INTO config VALUES (new.key, new.value);
        END;
        INSERT INTO config VALUES ('zone', 'UTC');)"));
  }

  static std::optional<std::string> zone(Connection& on) {
    return must(on.remembered_text("config", "SELECT value FROM config WHERE key = ?1", "zone"));
  }

  /// The zone, and how many statements reading it took.
  std::pair<std::optional<std::string>, int> zone_counting() {
    int statements = 0;
    db.observe([&](const StatementCost&) { ++statements; });
    auto read = zone(db);
    // The observer refers to the local counter, so it has to be removed before this function
    // returns.
    db.observe(nullptr);
    return {std::move(read), statements};
  }

  test::TempDir folder;
  Connection db = must(Connection::open(folder / "venue.db"));
};

TEST_F(RememberedTextTest, IsReadOnceInATransactionAndAgainOnlyOnceSomethingMayHaveChangedIt) {
  must(db.transaction([&]() -> Result<> {
    EXPECT_EQ(zone_counting(), std::pair(std::optional<std::string>("UTC"), 2));  // and the data version
    EXPECT_EQ(zone_counting(), std::pair(std::optional<std::string>("UTC"), 0));
    return {};
  }));
  // Nothing has changed it since: another transaction checks that no one else has committed.
  must(db.transaction([&]() -> Result<> {
    // The one statement is the check of the data version. The value itself is not read again, as
    // the version has not moved.
    EXPECT_EQ(zone_counting(), std::pair(std::optional<std::string>("UTC"), 1));
    EXPECT_EQ(zone_counting(), std::pair(std::optional<std::string>("UTC"), 0));
    return {};
  }));
  // Outside a transaction anyone may commit between two statements.
  EXPECT_EQ(zone_counting(), std::pair(std::optional<std::string>("UTC"), 1));
}

TEST_F(RememberedTextTest, FollowsEveryWriteOfThisConnection) {
  struct Case {
    std::string_view write;
    std::optional<std::string> then;
  };
  for (const bool scripted : {false, true}) {
    for (const auto& [write, then] : std::initializer_list<Case>{
             {"UPDATE config SET value = 'CET'", "CET"},
             {"INSERT OR REPLACE INTO config VALUES ('zone', 'EET')", "EET"},
             {"INSERT INTO log VALUES ('zone', 'WET')", "WET"},
             {"DELETE FROM config", std::nullopt},
             {"DROP TABLE config; CREATE TABLE config (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
              std::nullopt},
         }) {
      SCOPED_TRACE(fmt::format("{}{}", write, scripted ? ", in a script" : ""));
      // This case is two statements, which run refuses, so it is tried only as a script.
      if (!scripted && write.starts_with("DROP")) continue;
      // Each case starts from UTC again, since the one before may have changed the row, deleted it
      // or replaced the table.
      must(db.run_script("DELETE FROM config; INSERT INTO config VALUES ('zone', 'UTC')"));
      must(db.transaction([&]() -> Result<> {
        // This read makes the connection remember UTC. Without it the read after the write would
        // have nothing stale to give away.
        EXPECT_EQ(zone(db), "UTC");
        TRY(scripted ? db.run_script(write) : db.run(write));
        EXPECT_EQ(zone(db), then);
        return {};
      }));
      must(db.transaction([&]() -> Result<> {
        EXPECT_EQ(zone(db), then);
        return {};
      }));
    }
  }
}

TEST_F(RememberedTextTest, ForgetsWhatARollbackTookBack) {
  must(db.transaction([&]() -> Result<> {
    EXPECT_EQ(zone(db), "UTC");
    // CET is read, and so remembered, inside a transaction that then fails. The outer one must
    // find UTC again, and the second half asks the same of an outermost transaction.
    EXPECT_FALSE(db.transaction([&]() -> Result<> {
      TRY(db.run("UPDATE config SET value = 'CET'"));
      EXPECT_EQ(zone(db), "CET");
      return storage_error("refused");
    }));
    EXPECT_EQ(zone(db), "UTC");
    return {};
  }));
  EXPECT_FALSE(db.transaction([&]() -> Result<> {
    TRY(db.run("UPDATE config SET value = 'CET'"));
    EXPECT_EQ(zone(db), "CET");
    return storage_error("refused");
  }));
  must(db.transaction([&]() -> Result<> {
    EXPECT_EQ(zone(db), "UTC");
    return {};
  }));
}

TEST_F(RememberedTextTest, SeesAnotherConnectionsCommitFromItsNextTransaction) {
  auto other = must(Connection::open(folder / "venue.db"));
  must(db.snapshot([&]() -> Result<> {
    EXPECT_EQ(zone(db), "UTC");
    // In WAL mode another connection can commit while this snapshot is open. The snapshot began
    // before that commit, so it must go on showing UTC.
    TRY(other.run("UPDATE config SET value = 'CET'"));
    EXPECT_EQ(zone(db), "UTC");
    return {};
  }));
  must(db.snapshot([&]() -> Result<> {
    EXPECT_EQ(zone(db), "CET");
    return {};
  }));
  // And the other way round, where both remember it.
  must(other.transaction([&]() -> Result<> {
    // This read leaves CET remembered in the other connection, so the commit that follows has
    // something to make stale.
    EXPECT_EQ(zone(other), "CET");
    return {};
  }));
  must(db.transaction([&]() -> Result<> { return db.run("UPDATE config SET value = 'EET'"); }));
  must(other.transaction([&]() -> Result<> {
    EXPECT_EQ(zone(other), "EET");
    return {};
  }));
}

}  // namespace
}  // namespace tessaron::db
