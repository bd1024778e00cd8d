#pragma once

#include "json/record.h"

/// What the venue asked of a delivery platform, and what became of it.
namespace tessaron {

struct ExternalReadySoon {
  RECORD(ExternalReadySoon, sparse, "The notice that an order is almost ready. It is sent once per order.");
  FIELD(std::string, request_id);
  FIELD(std::string, requested_by);
  FIELD(std::string, device_id);
  FIELD(std::optional<std::string>, sent_at, "When, according to the bridge, the platform was told.");
  FIELD(std::optional<std::string>, error);
};

}  // namespace tessaron
