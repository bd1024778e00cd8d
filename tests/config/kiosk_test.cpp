/*
 * Stores raw text under the kiosk settings' keys, loads the whole configuration and compares it
 * with the JSON expected. One test pins the defaults of a database without settings, one runs a
 * table of stored values against what is kept of them, and one shows that a venue-wide setting
 * narrows the kiosk's own.
 */
#include "config/kiosk.h"

#include "config/fixture.h"

namespace tessaron::config {
namespace {

using Kiosk = ConfigTest;

TEST_F(Kiosk, Defaults) {
  // Compared as text, so the names and order of the members are pinned along with the values.
  EXPECT_EQ(
      json::to_text(must(load_kiosk_config(db))),
      R"({"enabled":false,"payment":"counter","orderTypes":["dine_in","take_away"],"sendAtConfirm":false,)"
      R"("maxOpenUnpaid":5,"idleSeconds":90,"idleWarning":{"enabled":true,"seconds":10},"attractText":{},)"
      R"("hours":[],"hidden":{"categories":[],"items":[]},"featured":[],"suggestions":[],"collections":[],)"
      R"("collectionsOnly":false,"displayScale":{"percent":100,"devices":{}},)"
      R"("screensaver":{"mode":"skin","overlay":"skin","imageSeconds":null},"idleImage":null,)"
      R"("tileSize":"large","firstLanguage":null})");
}

TEST_F(Kiosk, KeepsWhatItCanUseOfEachSetting) {
  // Each row holds a key without its "kiosk." prefix, the stored text and the JSON it should read
  // as. In orderTypes an unknown word is dropped, but a number among the words brings back the
  // default. For hours, 22:00 is 22 * 60 = 1320 and 02:30 is 150; closing before opening is
  // allowed and runs past midnight, while equal times, 24:00, day 7 and "9:00" are dropped.
  const struct {
    std::string key, stored, read;
  } cases[] = {
      {"payment", " kiosk ", R"("kiosk")"},
      {"payment", "Kiosk", R"("counter")"},
      {"maxOpenUnpaid", "0", "5"},
      {"idleSeconds", "10", "10"},
      {"idleImage", " ", "null"},
      {"orderTypes", R"(["take_away", "picnic"])", R"(["take_away"])"},
      {"orderTypes", R"(["take_away", "dine_in", "take_away"])", R"(["dine_in", "take_away"])"},
      {"orderTypes", R"(["picnic"])", R"(["dine_in", "take_away"])"},
      {"orderTypes", R"(["take_away", 1])", R"(["dine_in", "take_away"])"},
      {"orderTypes", R"(["delivery"])", "[]"},
      {"attractText", R"({"en": " Hi ", "de": " ", "fr": 1})", R"({"en": " Hi "})"},
      {"hidden", R"({"items": [1, " a/b ", "a/", "/b", "a/b", "a/b/c"]})",
       R"({"categories": [], "items": ["a/b", "a/b/c"]})"},
      {"featured", R"(["b/1", "b/1", "b/2", "b/3", "b/4", "b/5", "b/6", "b/7", "b/8", "b/9"])",
       R"(["b/1", "b/2", "b/3", "b/4", "b/5", "b/6", "b/7", "b/8"])"},
      {"hours",
       R"([{"day": 6, "open": "22:00", "close": "02:30"}, {"day": 7, "open": "09:00", "close": "10:00"},
           {"day": 0, "open": "9:00", "close": "10:00"}, {"day": 0, "open": "09:00", "close": "24:00"},
           {"day": 0, "open": "09:00", "close": "09:00"}])",
       R"([{"day": 6, "openMinute": 1320, "closeMinute": 150}])"},
      {"suggestions",
       R"([{"whenCategory": "b/s"}, {"whenCategory": "word", "offer": ["b/1", "b/2", "b/3", "b/4"], "timing": "after_add"}])",
       R"([{"whenCategory": null, "offer": ["b/1", "b/2", "b/3"], "timing": "after_add", "title": {}}])"},
      {"collections",
       R"([{"id": "a"}, {"id": "a", "title": {"en": "A"}}, {"id": "b c", "title": {"en": "B"}}, {"id": " d ", "title": {"en": " D "}}])",
       R"([{"id": "d", "title": {"en": "D"}, "items": []}])"},
      {"idleWarning", R"({"enabled": "false", "seconds": 61})", R"({"enabled": true, "seconds": 10})"},
      {"displayScale", R"({"percent": 80, "devices": {"a": 80, "b": 125}})",
       R"({"percent": 100, "devices": {"b": 125}})"},
      {"screensaver", R"({"mode": "Still", "overlay": "minimal", "imageSeconds": 120})",
       R"({"mode": "skin", "overlay": "minimal", "imageSeconds": 120})"},
  };
  // Settings of earlier rows stay in the database, and a repeated key overwrites its last value.
  // Each row looks at its own key alone, so new rows should not count on a fresh venue.
  for (const auto& [key, stored, read] : cases) {
    set("kiosk." + key, stored);
    // Both sides are parsed values, so the spacing in the table does not matter.
    EXPECT_EQ(json::to_value(must(load_kiosk_config(db)))[key], parsed(read)) << key << " = " << stored;
  }
}

TEST_F(Kiosk, SellsOnlyWhatTheVenueSellsByHand) {
  set("service.manualOrderTypes", R"(["dine_in", "delivery"])");
  // The kiosk's default is dine_in and take_away, the venue allows dine_in and delivery, and only
  // what is in both remains.
  EXPECT_EQ(must(load_kiosk_config(db)).order_types, std::vector{OrderKind::DineIn});
}

}  // namespace
}  // namespace tessaron::config
