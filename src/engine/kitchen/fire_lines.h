#pragma once

#include "engine/core/handler.h"

/// Turning lines into kitchen tickets.
namespace tessaron::engine {

struct LineToFire {
  RECORD(LineToFire);
  FIELD(std::string, id);
  FIELD(std::string, catalog_item_id);
  FIELD(std::string, brand);
  FIELD(std::optional<i64>, course);
  FIELD(std::optional<std::string>, prep_area, "A station that overrules the routing.");
};

/// One "ticket.fired" for each station and course, in the order of their first lines.
Result<Drafts> fire_lines(const Context& context, const std::string& order_id,
                          const std::vector<LineToFire>& lines);

}  // namespace tessaron::engine
