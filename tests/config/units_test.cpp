/*
 * Checks that parse_unit_of_measure brings loose spellings down to one canonical name, and that
 * is_measured_unit takes that name and nothing looser. The parser forgives case and surrounding
 * white space, Unicode spaces included, but not plurals, inner spaces or Cyrillic letters.
 */
#include "config/units.h"

#include <gtest/gtest.h>

namespace tessaron::config {
namespace {

TEST(Units, OneSpellingPerUnitWhateverItsCaseAndSpaces) {
  const std::pair<std::string_view, std::optional<std::string_view>> cases[] = {
      {"kg", "kg"},
      {"KG", "kg"},
      {" Kg\t", "kg"},
      {"\u00a0kg\u00a0", "kg"},
      {"\u3000ml\u2028", "ml"},
      {"PORTION", "portion"},
      {"FLOZ", "floz"},
      {"SqFt", "sqft"},
      {"", std::nullopt},
      {" \t\n", std::nullopt},
      {"kgs", std::nullopt},
      {"k g", std::nullopt},
      {"fl oz", std::nullopt},
      {"Portions", std::nullopt},
      {"\u043a\u0433", std::nullopt},
      {"kilogram", std::nullopt},
  };
  for (const auto& [text, unit] : cases) EXPECT_EQ(parse_unit_of_measure(text), unit) << text;

  // A canonical name must parse to itself, so parsing a unit a second time changes nothing.
  for (const auto name :
       {"pc", "kg",  "g",    "jin", "lb", "oz",  "l",    "ml",  "floz",   "gal", "m",   "cm",     "ft",
        "yd", "sqm", "sqft", "min", "h",  "day", "pack", "box", "bottle", "can", "bag", "portion"}) {
    EXPECT_EQ(parse_unit_of_measure(name), name);
  }
}

TEST(Units, OnlyCanonicalMeasuresAreMeasured) {
  for (const auto unit : {"kg", "h", "sqm", "floz", "day"}) EXPECT_TRUE(is_measured_unit(unit)) << unit;
  // The parser accepts "KG" and " kg", but this check neither folds case nor trims.
  for (const auto unit : {"pc", "pack", "bottle", "portion", "KG", " kg", ""})
    EXPECT_FALSE(is_measured_unit(unit)) << unit;
}

}  // namespace
}  // namespace tessaron::config
