/*
 * Declares small records beside hand-written tables in a memory database, and checks how the table
 * calls turn one into the other. Writes go through the record's fields and are then looked at with
 * plain SQL, so a mistake shared by writing and reading cannot hide. Reads build the record from a
 * SELECT over its fields. The table check compares a record with the schema, and later cases cover
 * nested groups, a second record beside the first, and joins.
 */
#include "db/table.h"

#include "db/connection.h"
#include "support/support.h"

namespace tessaron::db {
namespace {

using test::error_of;
using test::must;

enum class Course { Starter, Main };
WIRE_NAMES(Course, "starter", "main");

struct Dish {
  RECORD(Dish);
  // The column is called id, while JSON still uses the field's own name, dishId.
  FIELD(std::string, dish_id, column("id"));
  FIELD(std::optional<u32>, seat);
  FIELD(bool, sent);
  FIELD(Course, course);
  FIELD(std::vector<std::string>, notes);
  FIELD(std::optional<Bytes>, photo);
  // A select evaluates this expression in place of a column: notes of ["hot"] gives 1 and [] gives
  // 0. The table has no note_count, and neither the writes nor the table check ask for one.
  FIELD(i64, note_count, computed("json_array_length(notes)"));
};

constexpr Table<Dish> dishes{"dishes"};

class TableTest : public testing::Test {
 protected:
  TableTest() {
    // No field of Dish stands for stars. Its default lets an insert leave it out, and the tests
    // set it to 5 to see whether a write touches columns that the record does not know.
    must(db.run_script(R"(
        CREATE TABLE dishes (id TEXT PRIMARY KEY, seat INTEGER, sent INTEGER NOT NULL, course TEXT NOT NULL,
                             notes TEXT, photo BLOB, stars INTEGER NOT NULL DEFAULT 0))"));
  }

  /// Each row as the table holds it.
  std::string stored() {
    // SQLite's json_array refuses a blob, so the photo is shown by its type alone. The ordered
    // subquery settles the order in which the rows are joined.
    return must(db.one<std::string>(
        "SELECT group_concat(json_array(id, seat, sent, course, notes, typeof(photo), stars), ' ') "
        "FROM (SELECT * FROM dishes ORDER BY id)"));
  }

  // Members are built before the constructor's body runs, so the connection is open by the time
  // the table is created.
  Connection db = must(Connection::open(":memory:"));
};

TEST_F(TableTest, ARecordIsWrittenIntoItsColumnsAndReadBackByASelectOfItsFields) {
  must(db.insert(dishes, {.dish_id = "soup", .sent = true, .course = Course::Starter, .notes = {"hot"}}));
  // Fields left out are written with their empty values: sent becomes 0 and notes becomes [],
  // while an optional without a value becomes null.
  must(db.insert(dishes, {.dish_id = "fish", .seat = 2, .course = Course::Main, .photo = Bytes{1}}));
  EXPECT_EQ(stored(), R"(["fish",2,0,"main","[]","blob",0] ["soup",null,1,"starter","[\"hot\"]","null",0])");

  // The two rows match for different reasons: fish has seat 2, and soup has no seat but was sent.
  const auto read = must(db.select<Dish>("FROM dishes WHERE seat IS ?1 OR sent ORDER BY id", 2));
  EXPECT_EQ(
      json::to_text(read),
      R"([{"dishId":"fish","seat":2,"sent":false,"course":"main","notes":[],"photo":[1],"noteCount":0},)"
      R"({"dishId":"soup","seat":null,"sent":true,"course":"starter","notes":["hot"],"photo":null,)"
      R"("noteCount":1}])");
}

TEST_F(TableTest, AKeyThatIsTakenFailsAnInsertIsLeftByInsertIfNewAndIsOverwrittenByAnUpsert) {
  must(db.insert(dishes, {.dish_id = "soup", .seat = 1, .notes = {"hot"}}));
  // A mark outside the record. An overwrite that deleted the row and added it again would bring
  // stars back to 0.
  must(db.run("UPDATE dishes SET stars = 5"));

  EXPECT_EQ(error_of(db.insert(dishes, {.dish_id = "soup"})), "UNIQUE constraint failed: dishes.id");
  // A taken key is an answer here, false, where the plain insert above gives an error.
  EXPECT_FALSE(must(db.insert_if_new(dishes, {.dish_id = "soup", .seat = 9})));
  EXPECT_TRUE(must(db.insert_if_new(dishes, {.dish_id = "tart", .course = Course::Main})));

  // An upsert writes the whole record, not just the fields named here: the notes go from ["hot"]
  // to [], while stars keeps its 5.
  must(db.upsert(dishes, {.dish_id = "soup", .seat = 3, .sent = true, .course = Course::Main}));
  must(db.upsert(dishes, {.dish_id = "cake"}));
  EXPECT_EQ(stored(), R"(["cake",null,0,"starter","[]","null",0] ["soup",3,1,"main","[]","null",5] )"
                      R"(["tart",null,0,"main","[]","null",0])");
}

TEST_F(TableTest, AnUpsertIfChangedCountsOnlyARowThatItAddedOrChanged) {
  must(db.insert(dishes, {.dish_id = "soup", .seat = 1, .notes = {"hot"}}));
  must(db.run("UPDATE dishes SET stars = 5"));

  // The photo is null in the row and in the record, and two nulls have to count as equal for this
  // to be false.
  EXPECT_FALSE(must(db.upsert_if_changed(dishes, {.dish_id = "soup", .seat = 1, .notes = {"hot"}})));
  EXPECT_TRUE(must(db.upsert_if_changed(dishes, {.dish_id = "soup", .seat = 2, .notes = {"hot"}})));
  EXPECT_TRUE(must(db.upsert_if_changed(dishes, {.dish_id = "cake"})));
  EXPECT_EQ(stored(),
            R"(["cake",null,0,"starter","[]","null",0] ["soup",2,0,"starter","[\"hot\"]","null",5])");
}

TEST_F(TableTest, AnUpdateWritesOverTheRowOfItsKeyAndAddsNone) {
  must(db.insert(dishes, {.dish_id = "soup", .seat = 1, .notes = {"hot"}}));
  must(db.run("UPDATE dishes SET stars = 5"));

  must(db.update(dishes, {.dish_id = "soup", .seat = 3, .sent = true, .course = Course::Main}));
  // No row has this key, and the update still succeeds: a caller does not learn from it that
  // nothing was written.
  must(db.update(dishes, {.dish_id = "cake", .seat = 2}));
  EXPECT_EQ(stored(), R"(["soup",3,1,"main","[]","null",5])");
}

struct Shelf {
  RECORD(Shelf);
  FIELD(i64, number);
  FIELD(std::string, label);
};

// A column needs writing when it is NOT NULL without a default, or when it is part of the primary
// key. So shelves.kind passes because of its default, and racks.row is reported although it is not
// declared NOT NULL. Fields without a column are told first, then the columns left unwritten,
// joined by semicolons.
TEST_F(TableTest, TheCheckNamesEveryWayInWhichATableAndItsRecordDisagree) {
  must(db.run_script(R"(
      CREATE TABLE shelves (number INTEGER PRIMARY KEY, label TEXT NOT NULL, kind TEXT NOT NULL DEFAULT 'dry');
      CREATE TABLE racks (number INTEGER, label TEXT, row TEXT, PRIMARY KEY (number, row));
      CREATE TABLE bins (code TEXT PRIMARY KEY, label TEXT, weight INTEGER NOT NULL))"));
  const std::pair<std::string, std::string_view> cases[] = {
      {error_of(check_table(db, dishes)), "(no error)"},
      {error_of(check_table(db, Table<Shelf>{"shelves"})), "(no error)"},
      {error_of(check_table(db, Table<Shelf>{"racks"})), "Shelf does not write racks.row, which a row needs"},
      {error_of(check_table(db, Table<Shelf>{"bins"})),
       "bins has no column number for the field number; Shelf does not write bins.code, which a row needs; "
       "Shelf does not write bins.weight, which a row needs"},
      {error_of(check_table(db, Table<Shelf>{"cellar"})), "there is no table cellar for Shelf"},
      // A record that only edits a row need not write what adding one needs, but every field has a column.
      {error_of(check_table(db, TableRecord::edits(Table<Shelf>{"racks"}))), "(no error)"},
      {error_of(check_table(db, TableRecord::edits(Table<Shelf>{"bins"}))),
       "bins has no column number for the field number"},
  };
  for (const auto& [error, expected] : cases) EXPECT_EQ(error, expected);
}

struct Placing {
  RECORD(Placing);
  FIELD(std::optional<u32>, seat);
  FIELD(bool, sent);
};

struct PlacedDish {
  RECORD(PlacedDish);
  FIELD(std::string, id);
  // The group's fields take their plain names as columns, seat and sent, with no prefix from
  // placing.
  FIELD(Placing, placing, flatten);
  FIELD(Course, course);
};

TEST_F(TableTest, AFlattenedGroupHasItsColumnsBesideTheRecords) {
  must(db.run_script("CREATE TABLE placed (id TEXT PRIMARY KEY, seat INTEGER, sent INTEGER, course TEXT)"));
  constexpr Table<PlacedDish> placed{"placed"};
  EXPECT_EQ(error_of(check_table(db, placed)), "(no error)");
  must(db.upsert(placed, {.id = "soup", .placing = {.seat = 4, .sent = true}, .course = Course::Main}));
  EXPECT_EQ(must(db.one<std::string>("SELECT json_array(id, seat, sent, course) FROM placed")),
            R"(["soup",4,1,"main"])");
  const auto read = must(db.select<PlacedDish>("FROM placed"));
  ASSERT_EQ(read.size(), 1U);
  EXPECT_EQ(read[0].placing.seat, 4U);
  EXPECT_TRUE(read[0].placing.sent);
}

/// What a rack's rows hold beside the shelf that they show.
struct RackPlace {
  RECORD(RackPlace);
  FIELD(std::string, row);
};

// The first record is what a select returns; the second only adds columns to a write. Calls that
// write take the second record's values before the first's.
constexpr Table<Shelf, RackPlace> racks{"racks"};

TEST_F(TableTest, ATableWhoseRecordHasAnotherBesideItIsWrittenFromBothAndReadAsTheFirst) {
  must(db.run_script(
      "CREATE TABLE racks (number INTEGER, label TEXT NOT NULL, row TEXT, PRIMARY KEY (number, row))"));
  EXPECT_EQ(error_of(check_table(db, racks)), "(no error)");
  EXPECT_EQ(db::field_for_column(TableRecord(racks), "row")->name, "row");
  EXPECT_EQ(db::field_for_column(TableRecord(racks), "label")->name, "label");

  must(db.insert(racks, {.row = "a"}, {.number = 1, .label = "flour"}));
  must(db.insert(racks, {.row = "b"}, {.number = 1, .label = "rice"}));
  // The key is made of number from one record and row from the other. Only the pair (1, a) is
  // taken over, so flour becomes oats and the rice in row b stays.
  must(db.upsert(racks, {.row = "a"}, {.number = 1, .label = "oats"}));
  EXPECT_EQ(error_of(db.insert(racks, {.row = "b"}, {.number = 1, .label = "salt"})),
            "UNIQUE constraint failed: racks.number, racks.row");
  // Rows can be sorted by a column that the record being read does not have.
  const auto shelves = must(db.select<Shelf>("FROM racks ORDER BY row"));
  EXPECT_EQ(json::to_text(shelves), R"([{"number":1,"label":"oats"},{"number":1,"label":"rice"}])");
}

/// A dish as the pass reads it: its table's name joined in, and its plate worked out afterwards.
struct PassedDish {
  RECORD(PassedDish);
  // The column text goes into the SELECT with its alias, so a query that reads this record has to
  // name its tables d and s.
  FIELD(std::string, id, column("d.id"));
  FIELD(std::string, label, column("s.label"));
  FIELD(std::optional<std::string>, plate, no_column);
};

TEST_F(TableTest, AJoinReadsEachFieldFromItsTableAndAFieldOfNoColumnIsLeftToTheReader) {
  must(db.run_script("CREATE TABLE shelves (number INTEGER PRIMARY KEY, label TEXT NOT NULL)"));
  must(db.run("INSERT INTO shelves VALUES (2, 'window')"));
  must(db.insert(dishes, {.dish_id = "soup", .seat = 2}));
  must(db.insert(dishes, {.dish_id = "fish", .seat = 2}));
  constexpr std::string_view joined = "FROM dishes d JOIN shelves s ON s.number = d.seat WHERE d.id = ?1";

  EXPECT_EQ(json::to_text(must(db.select_one<PassedDish>(joined, "soup"))),
            R"({"id":"soup","label":"window","plate":null})");
  // When no row matches, select_one fails; it does not hand back an empty record.
  EXPECT_EQ(error_of(db.select_one<PassedDish>(joined, "cake")), "Query returned no rows");
  std::vector<std::string> visited;
  // The braces are the empty list of parameters, which stands before the function that gets each
  // row.
  must(db.select_each<PassedDish>("FROM dishes d JOIN shelves s ON s.number = d.seat ORDER BY d.id", {},
                                  [&](const PassedDish& dish) -> Result<> {
                                    visited.push_back(dish.id + " " + dish.label);
                                    return {};
                                  }));
  EXPECT_THAT(visited, testing::ElementsAre("fish window", "soup window"));
}

}  // namespace
}  // namespace tessaron::db
