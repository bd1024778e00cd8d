#pragma once

#include <span>
#include <vector>

#include "base/types.h"

namespace tessaron {

/// Divides an amount into one part for each weight, or evenly when nothing weighs anything or when weights of
/// both signs would make a part too large to be money. The parts always add up to the amount: the minor units
/// that do not divide go to the earliest parts, one each.
std::vector<i64> allocate_proportionally(i64 amount_minor, std::span<const i64> weights);

}  // namespace tessaron
