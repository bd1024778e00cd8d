/*
 * Normalises typed units and tells measured from counted by which of two lists holds the name.
 */
#include "config/units.h"

#include <algorithm>
#include <span>

#include "base/text.h"

namespace tessaron::config {
namespace {

constexpr std::string_view measured_units[] = {"kg", "g",  "jin", "lb", "oz",  "l",    "ml",  "floz", "gal",
                                               "m",  "cm", "ft",  "yd", "sqm", "sqft", "min", "h",    "day"};
constexpr std::string_view counted_units[] = {"pc", "pack", "box", "bottle", "can", "bag", "portion"};

std::optional<std::string_view> find_unit(std::span<const std::string_view> units, std::string_view name) {
  const auto found = std::ranges::find(units, name);
  // The view points into the static tables, so it outlives the local name of a caller.
  return found == units.end() ? std::nullopt : std::optional(*found);
}

}  // namespace

std::optional<std::string_view> parse_unit_of_measure(std::string_view text) {
  const std::string name = ascii_lower(trim(text));
  const auto measured = find_unit(measured_units, name);
  return measured ? measured : find_unit(counted_units, name);
}

// Matches exactly: "KG" is false until parse_unit_of_measure has made it "kg".
bool is_measured_unit(std::string_view unit) {
  return find_unit(measured_units, unit).has_value();
}

}  // namespace tessaron::config
