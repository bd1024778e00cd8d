#pragma once

#include "json/record.h"

/// How the till lays out what it sells.
namespace tessaron {

enum class CatalogView { Cards, Compact, List };
WIRE_NAMES(CatalogView, "cards", "compact", "list");

enum class ItemSort { Menu, Name };
WIRE_NAMES(ItemSort, "menu", "name");

/// A button that writes a common remark into a line's note.
struct NoteBlockDef {
  RECORD(NoteBlockDef, lenient, omit_absent,
         "A ready-made note: a built-in one by its key, or the venue's own words.");
  FIELD(std::optional<std::string>, key, "A built-in note, said in the screen's language.");
  FIELD(std::optional<std::string>, text, "The venue's own words, trimmed to 32 characters.");
};

}  // namespace tessaron
