#pragma once

#include "json/record.h"

namespace tessaron {

/// How a delivery moves a unit's cost: weighed against what is on hand, or to its own price.
enum class CostingPolicy { Average, Last };
WIRE_NAMES(CostingPolicy, "average", "last");

}  // namespace tessaron
