/*
 * Checks the door record of a kiosk in both directions and the JSON of each door outcome. Stored
 * texts go through `door_file`, which reads a record and writes it again, so one string comparison
 * covers what was accepted and in which form it is kept. The outcomes and device facts are only
 * written.
 */
#include "model/kiosk_lock.h"
#include "json/json.h"
#include "support/support.h"

namespace tessaron {
namespace {

/// The record's compact JSON, or the reader's error.
std::string door_file(std::string_view text) {
  const auto door = json::from_text<DoorFile>(text);
  return door ? json::to_text(*door) : door.error().message;
}

TEST(DoorFile, ReadsTheCountWithOrWithoutAShutTimeAndRefusesAFileWithoutTheCount) {
  // An unset shut time is dropped on writing, whether it came as null, was left out, or was cut
  // off the array `[3]`. Outer spaces and the unknown `note` do not matter.
  for (const auto& [text, read] : std::initializer_list<std::pair<std::string_view, std::string_view>>{
           {R"({"misses":3})", R"({"misses":3})"},
           {R"({"misses":3,"shutUntilUnix":null})", R"({"misses":3})"},
           {R"([3])", R"({"misses":3})"},
           {R"( {"note":[1,{}],"misses":7,"shutUntilUnix":1773489660} )",
            R"({"misses":7,"shutUntilUnix":1773489660})"},
       }) {
    EXPECT_EQ(door_file(text), read) << text;
  }
  // Only part of each message is compared, so its position is left open.
  EXPECT_THAT(door_file(R"({"shutUntilUnix":5})"), testing::HasSubstr("missing field `misses`"));
  // A negative count is a whole number out of range, hence an invalid value; the fraction below is
  // an invalid type.
  EXPECT_THAT(door_file(R"({"misses":-1})"), testing::HasSubstr("invalid value"));
  EXPECT_THAT(door_file(R"({"misses":1,"shutUntilUnix":1.5})"), testing::HasSubstr("invalid type"));
  EXPECT_THAT(door_file(R"({"misses":1} x)"), testing::HasSubstr("trailing characters"));
}

TEST(DoorOutcome, CarriesItsKindAndAlwaysItsKey) {
  EXPECT_EQ(json::to_text(DoorOutcome{DoorOpened{}}), R"({"kind":"opened"})");
  // Unlike the stored shut time, an unset wait is written as null here. A wait of 0 seconds in the
  // next outcome also keeps its key.
  EXPECT_EQ(json::to_text(DoorOutcome{DoorWrong{}}), R"({"kind":"wrong","shutForSecs":null})");
  EXPECT_EQ(json::to_text(DoorOutcome{DoorShut{.seconds_left = 0}}), R"({"kind":"shut","secondsLeft":0})");
  EXPECT_EQ(json::to_text(DoorOutcome{DoorNoCode{}}), R"({"kind":"noCode"})");
  EXPECT_EQ(json::to_text(KioskDeviceFacts{.app_version = "1", .platform = "linux"}),
            R"({"name":null,"appVersion":"1","platform":"linux","localAddress":null})");
}

}  // namespace
}  // namespace tessaron
