// What a joining device and a replica read from the master's answers. A master of another build writes them,
// so their forms and their refusals are pinned here.
#include <gtest/gtest.h>

#include "json/json.h"
#include "model/device.h"
#include "model/display.h"
#include "model/pairing.h"
#include "model/peripheral.h"
#include "model/reference_data.h"
#include "support/support.h"

namespace tessaron {
namespace {

using test::Cases;
using test::expect_all;
using test::read_text;

// The certificate key is written only when it holds something: null and a missing key both give
// the text without it. An unknown key such as `later` is skipped, so a master that sends more can
// still be read.
TEST(PairingAnswer, HasAPinOnlyWhenTheMasterSentOne) {
  constexpr std::string_view without_pin =
      R"({"deviceId":"d","deviceToken":"t","venue":{"name":"Café","epoch":2},"masterDeviceId":"m"})";
  // Records are also read from arrays, by position. Four elements are enough here because the
  // fifth, the certificate, is optional; three are not. Columns count bytes, not characters: in
  // `["d","t",["Café",2]]` the last bracket is the 20th character but stands at column 21, because
  // é takes two bytes. A wrong value inside `venue` is reported before the missing `deviceId`,
  // since missing keys are looked for only when the object ends.
  expect_all(
      read_text<PairResponse>,
      {{without_pin, without_pin},
       {R"({"deviceId":"d","deviceToken":"t","venue":{"name":"Café","epoch":2},"masterDeviceId":"m","certSha256":null,"later":[1]})",
        without_pin},
       {R"(["d","t",["Café",2],"m"])", without_pin},
       {R"(["d","t",["Café",-1],"m","ab"])",
        R"({"deviceId":"d","deviceToken":"t","venue":{"name":"Café","epoch":-1},"masterDeviceId":"m","certSha256":"ab"})"},
       {R"(["d","t",["Café",2]])",
        "invalid length 3, expected struct PairResponse with 5 elements at line 1 column 21"},
       {R"({"deviceId":"d","deviceToken":"t","venue":{"name":"Café"},"masterDeviceId":"m"})",
        "missing field `epoch` at line 1 column 58"},
       {R"({"venue":["Café"]})",
        "invalid length 1, expected struct VenueInfo with 2 elements at line 1 column 18"},
       {R"({"venue":"Café"})",
        "invalid type: string \"Café\", expected struct VenueInfo at line 1 column 16"},
       {R"({"venue":{"name":"Café","epoch":1.5}})",
        "invalid type: floating point `1.5`, expected i64 at line 1 column 36"},
       {R"({"deviceToken":"t"})", "missing field `deviceId` at line 1 column 19"},
       {"7", "invalid type: integer `7`, expected struct PairResponse at line 1 column 1"}});
}

// `devices` and `images` may be left out and then become empty lists, but a null in their place is
// refused. The other three lists are required in either form.
TEST(ReferenceAnswer, ReadsWholeOrNotAtAll) {
  // Config entries are pairs of exactly two strings. A short pair is reported at its closing
  // bracket (column 48), a surplus element where it begins: the third string at column 44, the
  // sixth list at column 17. An object in place of a pair is reported at column 34, the character
  // before its brace.
  expect_all(
      read_text<ReferenceData>,
      {{R"({"catalogCache":[],"venueConfig":[["venue.name","Café"]],"staff":[]})",
        R"({"catalogCache":[],"venueConfig":[["venue.name","Café"]],"staff":[],"devices":[],"images":[]})"},
       {R"([[],[],[]])", R"({"catalogCache":[],"venueConfig":[],"staff":[],"devices":[],"images":[]})"},
       {R"({"catalogCache":[],"venueConfig":[],"staff":[],"devices":null})",
        "invalid type: null, expected a sequence at line 1 column 61"},
       {R"({"venueConfig":[]})", "missing field `catalogCache` at line 1 column 18"},
       {R"({"catalogCache":[],"venueConfig":[["venue.name"]],"staff":[]})",
        "invalid length 1, expected a tuple of size 2 at line 1 column 48"},
       {R"({"catalogCache":[],"venueConfig":[["a","b","c"]],"staff":[]})",
        "trailing characters at line 1 column 44"},
       {R"({"catalogCache":[],"venueConfig":[["a",1]],"staff":[]})",
        "invalid type: integer `1`, expected a string at line 1 column 40"},
       {R"({"catalogCache":[],"venueConfig":[{"key":"a","value":"b"}],"staff":[]})",
        "invalid type: map, expected a tuple of size 2 at line 1 column 34"},
       {R"([[],[],[],[],[],[]])", "trailing characters at line 1 column 17"}});
}

TEST(ReferenceRows, KeepTheirPlacesAndTakeOnlyTheirOwnTypes) {
  // Unset columns are written as null, so a row keeps its full set of keys. The array form is
  // stricter than the keyed one: `avatarUrl` may be missing from the end, but five elements stop
  // short of the required `source`. The flag must be a real boolean, not 1.
  expect_all(
      read_text<StaffRow>,
      {{R"({"id":"s","name":"Ana","role":"owner","active":true,"source":"local"})",
        R"({"id":"s","name":"Ana","role":"owner","pinHash":null,"active":true,"source":"local","avatarUrl":null})"},
       {R"(["s","Ana","owner","h",false,"sync"])",
        R"({"id":"s","name":"Ana","role":"owner","pinHash":"h","active":false,"source":"sync","avatarUrl":null})"},
       {R"(["s","Ana","owner","h",false])",
        "invalid length 5, expected struct StaffRow with 7 elements at line 1 column 29"},
       {R"({"id":"s","name":"Ana","role":"owner","active":1,"source":"local"})",
        "invalid type: integer `1`, expected a boolean at line 1 column 48"}});
  // The keyed row may leave out `appVersion` and gets null, yet an array of six, which ends just
  // before that place, is refused. With seven elements the last two columns are filled with null.
  // `model` is not part of this row and is dropped.
  expect_all(
      read_text<DeviceRegistryRow>,
      {{R"({"id":"d","name":"Bar","role":"terminal","active":true,"model":"Tab"})",
        R"({"id":"d","name":"Bar","role":"terminal","lanTokenHash":null,"active":true,"lastSeenAt":null,"appVersion":null,"platform":null,"actorStaffId":null})"},
       {R"(["d","Bar","kds",null,true,null,"1.0"])",
        R"({"id":"d","name":"Bar","role":"kds","lanTokenHash":null,"active":true,"lastSeenAt":null,"appVersion":"1.0","platform":null,"actorStaffId":null})"},
       {R"(["d","Bar","kds",null,true,null])",
        "invalid length 6, expected struct DeviceRegistryRow with 9 elements at line 1 column 32"}});
  // The image text is kept as it came: reading does not check that it is base64. The two thumbnail
  // columns may be missing from the end, whereas `fetchedAt` may not.
  expect_all(
      read_text<ImageCacheRow>,
      {{R"(["u","image/png","not base64","t"])",
        R"({"url":"u","contentType":"image/png","base64":"not base64","fetchedAt":"t","thumbBase64":null,"thumbContentType":null})"},
       {R"(["u","image/png","x"])",
        "invalid length 3, expected struct ImageCacheRow with 6 elements at line 1 column 21"}});
  // The payload is a string that itself holds JSON, so an object in its place is refused. Where
  // two keys are missing, as `etag` and `fetchedAt` are in the first case, the earlier field is
  // named.
  expect_all(
      read_text<MenuCacheRow>,
      {{R"({"brand":"house","payload":"{}"})", "missing field `etag` at line 1 column 32"},
       {R"({"brand":"house","etag":"e","payload":{},"fetchedAt":"t"})",
        "invalid type: map, expected a string at line 1 column 38"},
       {R"("house")", "invalid type: string \"house\", expected struct MenuCacheRow at line 1 column 7"}});
}

TEST(DeviceRecords, SayNothingByNullUnlessTheyAreLeftOut) {
  EXPECT_EQ(
      json::to_text(PairRequest{.code = "1", .device_name = "Bar", .role = "kds", .app_version = "1.0"}),
      R"({"code":"1","deviceName":"Bar","role":"kds","appVersion":"1.0"})");
  // A focus without an order still writes the key, as null.
  EXPECT_EQ(json::to_text(DisplayFocus{.device_id = "t"}), R"({"deviceId":"t","orderId":null})");
  // The scroll position is a double, so a whole number is written with a fraction, as `1.0`.
  EXPECT_EQ(json::to_text(DisplayScroll{.device_id = "t", .top = 1}), R"({"deviceId":"t","top":1.0})");
  // Viewport sizes that were not given are left out. In the next case the width was given but is
  // infinite, which JSON cannot hold, so its key stays with null. A reader can therefore tell not
  // given from not finite.
  EXPECT_EQ(json::to_text(DisplayShowing{.device_id = "d", .order_id = "o"}),
            R"({"deviceId":"d","orderId":"o"})");
  EXPECT_EQ(json::to_text(DisplayShowing{.device_id = "d",
                                         .order_id = "o",
                                         .viewport_w = std::numeric_limits<double>::infinity(),
                                         .viewport_h = 720}),
            R"({"deviceId":"d","orderId":"o","viewportW":null,"viewportH":720.0})");
  EXPECT_EQ(json::to_text(ConnectedDevice{.device_id = "d", .address = "10.0.0.5"}),
            R"({"deviceId":"d","address":"10.0.0.5","appVersion":null,"staffId":null,"signedInAt":null})");
  // `bytes` keeps the raw input with its terminator: 52 and 48 are the digits of the text "40",
  // and 13 is the carriage return, which the text does not contain.
  EXPECT_EQ(
      json::to_text(SerialScanEvent{
          .port = "/dev/ttyACM0", .text = "40", .bytes = {52, 48, 13}, .terminated_by = ScanTerminator::Cr}),
      R"({"port":"/dev/ttyACM0","text":"40","bytes":[52,48,13],"terminatedBy":"cr"})");

  DeviceView terminal{.id = "t", .name = "Bar", .role = "terminal", .active = true};
  // `actorStaffId` is left out when unset, although its neighbours stand as null. The assistant
  // below sets it, and the key then appears between `platform` and `model`.
  EXPECT_EQ(json::to_text(terminal),
            R"({"id":"t","name":"Bar","role":"terminal","active":true,"lastSeenAt":null,"appVersion":null,)"
            R"("platform":null,"model":null,"lastAction":null})");
  DeviceView assistant{
      .id = "a", .name = "Ordering aid", .role = "agent", .active = true, .actor_staff_id = "ana"};
  assistant.last_action = DeviceLastAction{.at = "t", .event_type = "ticket.fired", .staff_id = "ana"};
  EXPECT_EQ(
      json::to_text(assistant),
      R"({"id":"a","name":"Ordering aid","role":"agent","active":true,"lastSeenAt":null,"appVersion":null,)"
      R"("platform":null,"actorStaffId":"ana","model":null,)"
      R"("lastAction":{"at":"t","eventType":"ticket.fired","staffId":"ana"}})");
  // Reading the four required keys alone must give the same text as the terminal built above, so a
  // missing optional key equals a null one.
  EXPECT_EQ(read_text<DeviceView>(R"({"id":"t","name":"Bar","role":"terminal","active":true})"),
            json::to_text(terminal));
}

}  // namespace
}  // namespace tessaron
