/*
 * Builds a LIKE pattern whose wildcards and backslashes are escaped: 5%_a becomes %5\%\_a%, and
 * empty text %%.
 */
#include "db/like.h"

namespace tessaron::db {

std::string containing(std::string_view text) {
  std::string pattern = "%";
  for (const char character : text) {
    if (character == '\\' || character == '%' || character == '_') pattern += '\\';
    pattern += character;
  }
  return pattern + '%';
}

}  // namespace tessaron::db
