/*
 * Holds the settings that lead an order's lines to a station, and the ages at which a station's
 * card changes colour.
 */
#pragma once

#include "json/record.h"

namespace tessaron {

struct Station {
  RECORD(Station, "What routing needs to know of an entry of `stations`.");
  FIELD(std::string, id);
};

// The fields do not narrow each other. With both section_id and brand set, the section alone
// decides, and lines of another brand in that section match too.
struct RoutingMatch {
  RECORD(RoutingMatch, optional_tail,
         "Which lines a rule claims. Only the first of these that is set counts.");
  FIELD(std::optional<std::string>, catalog_item_id);
  FIELD(std::optional<std::string>, section_id);
  FIELD(std::optional<std::string>, brand);
};

struct RoutingRule {
  RECORD(RoutingRule, "An entry of `routing`.");
  FIELD(RoutingMatch, match);
  FIELD(std::string, station_id);
};

struct AgeThresholds {
  RECORD(AgeThresholds,
         "When a station's card turns amber and red. One not above 0 is its default, 8 and 15.");
  FIELD(std::optional<double>, amber_min, lenient, omit_absent, "Minutes.");
  FIELD(std::optional<double>, red_min, lenient, omit_absent, "Minutes.");
};

}  // namespace tessaron
