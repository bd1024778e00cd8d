#include "config/venue_settings.h"

#include <set>

#include "config/fixture.h"

namespace tessaron::config {
namespace {

using VenueSettings = ConfigTest;

TEST(VenueSettingsTable, DeclaresEachKeyOnceAndFindsItByItsKey) {
  std::set<std::string_view> keys;
  for (const auto& setting : settings::all()) {
    EXPECT_TRUE(keys.insert(setting.key).second) << setting.key << " is declared twice";
    EXPECT_EQ(settings::find(setting.key), &setting);
    EXPECT_FALSE(setting.name.empty()) << setting.key;
  }
  EXPECT_EQ(settings::find("payments.methods")->name, "payment_methods");
  EXPECT_EQ(settings::find("no.such.key"), nullptr);
}

TEST_F(VenueSettings, ASwitchThatStartedOnIsOffOnlyForFalse) {
  const auto opt_in = a_switch("a.switch", "");
  const auto opt_out = a_switch("a.switch", "").on_when_unset().off_only_for_false();
  const struct {
    std::optional<std::string> text;
    bool opt_in, opt_out;
  } cases[] = {{std::nullopt, false, true},
               {" true ", true, true},
               {"false\n", false, false},
               {"TRUE", false, true},
               {"", false, true}};
  for (const auto& [text, in, out] : cases) {
    if (text) set("a.switch", *text);
    EXPECT_EQ(must(read(db, opt_in)), in) << text.value_or("unset");
    EXPECT_EQ(must(read(db, opt_out)), out) << text.value_or("unset");
  }
}

TEST_F(VenueSettings, AChoiceIsOneOfItsWordsOrItsDefault) {
  EXPECT_EQ(must(read(db, settings::kiosk_tile_size)), KioskTileSize::Large);
  set("kiosk.tileSize", " compact\n");
  EXPECT_EQ(must(read(db, settings::kiosk_tile_size)), KioskTileSize::Compact);
  set("kiosk.tileSize", "Compact");
  EXPECT_EQ(must(read(db, settings::kiosk_tile_size)), KioskTileSize::Large);
}

TEST_F(VenueSettings, AnIntegerKeepsToItsRangeAndToItsSpacing) {
  set("kiosk.idleSeconds", " 30 ");
  set("businessDate.rolloverHour", " 4");
  EXPECT_EQ(must(read(db, settings::kiosk_idle_seconds)), 30);
  EXPECT_EQ(must(read(db, settings::business_date_rollover_hour)), 6) << "read exactly as stored";
  set("kiosk.idleSeconds", "9");
  EXPECT_EQ(must(read(db, settings::kiosk_idle_seconds)), 90);
}

}  // namespace
}  // namespace tessaron::config
