#pragma once

#include "json/record.h"

/// How the till lays out what it sells.
namespace tessaron {

enum class CatalogView { Cards, Compact, List };
WIRE_NAMES(CatalogView, "cards", "compact", "list");

enum class ItemSort { Menu, Name };
WIRE_NAMES(ItemSort, "menu", "name");

}  // namespace tessaron
