/*
 * Stores raw text under setting keys and checks what the typed readers make of it, defaults
 * included. The table tests work on the declarations instead: they look settings up by key and
 * replay a JSON file of cases through read_as_declared, which picks a reader from the form each
 * setting declares. Text that cannot be read gives the setting's default, not an error.
 */
#include "config/venue_settings.h"

#include <set>

#include "base/text.h"
#include "config/fixture.h"

namespace tessaron::config {
namespace {

using VenueSettings = ConfigTest;

TEST(VenueSettingsTable, DeclaresEachKeyOnceAndFindsItByItsKey) {
  std::set<std::string_view> keys;
  for (const auto& setting : settings::all()) {
    EXPECT_TRUE(keys.insert(setting.key).second) << setting.key << " is declared twice";
    // Addresses are compared, so find has to return the table's own entry and not an equal one
    // elsewhere.
    EXPECT_EQ(settings::find(setting.key), &setting);
    EXPECT_FALSE(setting.name.empty()) << setting.key;
  }
  EXPECT_EQ(settings::find("payments.methods")->name, "payment_methods");
  EXPECT_EQ(settings::find("no.such.key"), nullptr);
}

TEST_F(VenueSettings, ASwitchThatStartedOnIsOffOnlyForFalse) {
  // Both switches read the same key. "TRUE" is neither "true" nor "false", since case counts, so
  // the first switch reads it as off and the second as on.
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
  // The row without text has to come first: it stores nothing, so further down it would read the
  // text of the row before it.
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
  // The default comes back, not the Compact stored earlier, because a word in the wrong case
  // matches nothing.
  EXPECT_EQ(must(read(db, settings::kiosk_tile_size)), KioskTileSize::Large);
}

TEST_F(VenueSettings, AnIntegerKeepsToItsRangeAndToItsSpacing) {
  set("kiosk.idleSeconds", " 30 ");
  set("businessDate.rolloverHour", " 4");
  EXPECT_EQ(must(read(db, settings::kiosk_idle_seconds)), 30);
  // This setting is not trimmed, so " 4" is no integer and gives the default 6, while " 30 " above
  // reads as 30.
  EXPECT_EQ(must(read(db, settings::business_date_rollover_hour)), 6) << "read exactly as stored";
  set("kiosk.idleSeconds", "9");
  // 9 is a valid integer below the range. It gives the default 90 and is not raised to the least
  // allowed value.
  EXPECT_EQ(must(read(db, settings::kiosk_idle_seconds)), 90);
}

/// A scalar setting's value as the shared table writes it.
json::Value read_as_declared(const SettingInfo& setting, std::optional<std::string_view> text) {
  switch (setting.form) {
    case Form::Text: {
      const auto read =
          setting.trimmed ? non_blank(text) : text.transform([](auto t) { return std::string(t); });
      return read ? json::Value(*read) : json::Value();
    }
    case Form::Switch: {
      auto declared = a_switch(setting.key, "");
      if (setting.on_when_unset) declared = declared.on_when_unset();
      if (setting.off_only_for_false) declared = declared.off_only_for_false();
      return declared.reads(text);
    }
    case Form::Integer: {
      // Text that is no integer or is out of range reads as absent, and the declared default takes
      // over. With no default either, the result is null.
      const auto read = read_integer(text, setting.least, setting.most, setting.trimmed);
      const auto number = read ? read : setting.number_when_unset;
      return number ? json::Value(*number) : json::Value();
    }
    case Form::Choice: {
      const auto index = read_word(text, setting.type().wire_names);
      return std::string(index ? setting.type().wire_names[*index] : setting.word_when_unset);
    }
    default: return nullptr;
  }
}

TEST(VenueSettingsTable, ReadsAsTheFrontEndDoes) {
  const auto cases = parsed(must(read_file(test::source_path("tests/fixtures/setting-cases.json"))));
  for (const auto& row : cases["values"].elements()) {
    const auto* setting = settings::find(row["key"].string_or());
    ASSERT_NE(setting, nullptr) << row.dump();
    // A row whose text is not a string stands for an unset key, which differs from a row whose
    // text is empty.
    const auto text = row["text"].string();
    EXPECT_EQ(read_as_declared(*setting, text ? std::optional<std::string_view>(*text) : std::nullopt),
              row["reads"])
        << row.dump();
  }
  for (const auto& row : cases["documents"].elements()) {
    const auto* setting = settings::find(row["key"].string_or());
    ASSERT_NE(setting, nullptr) << row.dump();
    const auto problem = setting->reading_problem(row["text"].string_or());
    // Holds both ways: a readable document must report no problem, and any other must report one.
    EXPECT_EQ(!problem, row["readable"] == json::Value(true)) << row.dump() << " " << problem.value_or("");
  }
}

}  // namespace
}  // namespace tessaron::config
