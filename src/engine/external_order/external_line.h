#pragma once

#include "engine/core/handler.h"
#include "model/external_order.h"
#include "model/line.h"

/// A platform's lines as lines of a local order. They keep the platform's names and prices, and one that the
/// catalog does not know is sold all the same.
namespace tessaron::engine {

/// Platforms differ in whether a modifier's price is for each unit or for the whole line.
enum class ModifierPricing { PerUnit, PerLine };

/// None of them says which, so the order's total has to tell. Refuses amounts that overflow.
Result<ModifierPricing> modifier_pricing_of(const ExternalOrderReceivePayload& order);

/// `order_brand` is for an item that names no brand of its own.
Result<ItemAddedPayload> external_line(const Context& context, const ExternalItem& item,
                                       const std::optional<std::string>& order_brand,
                                       ModifierPricing pricing);

/// Appends an "item.added" for each line, and then their kitchen tickets.
Result<> add_and_fire(const Context& context, const std::string& order_id,
                      const std::vector<ItemAddedPayload>& lines, Drafts& events);

}  // namespace tessaron::engine
