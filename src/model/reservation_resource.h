#pragma once

#include "json/record.h"

namespace tessaron {

struct ReservationResource {
  RECORD(ReservationResource, "A reservation's claim on a table or a staff member.");
  // Text: the handler refuses another kind in the venue's own words.
  FIELD(std::string, resource_kind, "\"table\" or \"staff\".");
  FIELD(std::string, resource_id, "The table's or staff member's id.");
};

}  // namespace tessaron
