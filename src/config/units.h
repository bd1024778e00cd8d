#pragma once

#include <optional>
#include <string_view>

/// The units of measure that the catalog and the stock ledger share.
namespace tessaron::config {

/// The canonical name of a unit as someone typed it ("KG " is "kg"). None when it is blank or unknown.
std::optional<std::string_view> parse_unit_of_measure(std::string_view text);

/// Whether a canonical name is a weight, volume, length, area or time, as opposed to something counted.
bool is_measured_unit(std::string_view unit);

}  // namespace tessaron::config
