#pragma once

#include "json/record.h"

/// Reference data lives outside the log. These events only tell devices and screens to read it again.
namespace tessaron {

struct ConfigUpdatedPayload {
  static constexpr std::string_view type = "config.updated";
  RECORD(ConfigUpdatedPayload);
  FIELD(std::vector<std::string>, keys, "The settings that changed, in the order they were written.");
};

struct StaffUpdatedPayload {
  static constexpr std::string_view type = "staff.updated";
  RECORD(StaffUpdatedPayload);
  FIELD(i64, count, "How many people changed.");
};

struct CatalogUpdatedPayload {
  static constexpr std::string_view type = "catalog.updated";
  RECORD(CatalogUpdatedPayload);
  FIELD(std::string, brand);
  FIELD(std::string, etag);
};

}  // namespace tessaron
