/*
 * Copies one record into another of a different type with fill and checks which fields are carried
 * over. A field is copied when both records have its name and the value fits without loss: the
 * same type, a wider integer, a plain value into an optional, or an enumeration into a string.
 * Whatever else the target has keeps its default until the caller sets it. FieldMap lists the
 * matched names, so the test can check the pairing apart from the values.
 */
#include "db/fill.h"

#include "json/json.h"
#include "support/support.h"

namespace tessaron::db {
namespace {

enum class Course { Starter, Main };
WIRE_NAMES(Course, "starter", "main");

// Both records hold this very type under the same name, yet fill leaves it alone: the target's
// number stays 0 although 4 was sent.
struct Seat {
  RECORD(Seat);
  FIELD(i32, number);
};

struct Sent {
  RECORD(Sent);
  FIELD(std::string, dish_id);
  FIELD(i32, qty);
  FIELD(std::optional<std::string>, note);
  FIELD(std::optional<std::string>, table_id);
  FIELD(Course, course);
  FIELD(bool, to_go);
  FIELD(double, weight);
  FIELD(std::vector<std::string>, tags);
  FIELD(json::Value, extra);
  FIELD(Seat, seat);
  FIELD(i64, price);
  FIELD(std::optional<i64>, discount);
  FIELD(std::string, sent_by);
  FIELD(Course, course_name);
};

struct Stored {
  RECORD(Stored);
  FIELD(std::string, id);
  FIELD(i64, qty);                          // Wider.
  FIELD(std::optional<std::string>, note);  // Optional to optional, absent.
  FIELD(std::optional<std::string>, table_id);
  FIELD(std::optional<Course>, course);  // Plain into optional.
  FIELD(bool, to_go);
  FIELD(double, weight);
  FIELD(std::optional<std::vector<std::string>>, tags);
  FIELD(json::Value, extra);
  FIELD(Seat, seat);                 // A record: named by the caller.
  FIELD(i32, price);                 // Narrower: named by the caller.
  FIELD(i64, discount);              // Optional into plain: named by the caller.
  FIELD(std::string, sent_by_name);  // Another name.
  FIELD(std::string, course_name);   // An enumeration as its wire name.
  FIELD(i64, lines, computed("1"));
};

TEST(FillTest, FieldsOfTheSameNameThatFitAreCopiedAndTheRestAreLeftToTheCaller) {
  const Sent sent{.dish_id = "soup",
                  .qty = 3,
                  .table_id = "t1",
                  .course = Course::Main,
                  .to_go = true,
                  .weight = 0.5,
                  .tags = {"hot", "spicy"},
                  .extra = json::parse(R"({"a":1})").value(),
                  .seat = {.number = 4},
                  .price = 900,
                  .discount = 100,
                  .sent_by = "ana",
                  .course_name = Course::Starter};
  const auto stored = fill<Stored>(sent);
  // The dish_id does not reach id, because only equal names pair up. The price 900 and discount
  // 100 stay behind although these values would fit, as the types decide and not the values. The
  // computed lines field is 0 too: fill does not work it out.
  EXPECT_EQ(json::to_text(stored),
            R"({"id":"","qty":3,"note":null,"tableId":"t1","course":"main","toGo":true,"weight":0.5,)"
            R"("tags":["hot","spicy"],"extra":{"a":1},"seat":{"number":0},"price":0,"discount":0,)"
            R"("sentByName":"","courseName":"starter","lines":0})");
  // The names are those of the C++ fields, table_id and not the tableId of the JSON.
  EXPECT_EQ(FieldMap(json::type_of<Stored>(), json::type_of<Sent>()).names(),
            (std::vector<std::string_view>{"qty", "note", "table_id", "course", "to_go", "weight", "tags",
                                           "extra", "course_name"}));
}

TEST(FillTest, AnAbsentOptionalLeavesTheTargetAbsent) {
  Sent sent{.dish_id = "soup", .note = std::nullopt};
  EXPECT_FALSE(fill<Stored>(sent).note);
  sent.note = "no salt";
  EXPECT_EQ(fill<Stored>(sent).note, "no salt");
}

}  // namespace
}  // namespace tessaron::db
