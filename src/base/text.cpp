/*
 * Reads and reshapes text held as UTF-8. What depends on characters walks the text through
 * character_at, which steps over one code point at a time and over a malformed byte as a unit of
 * its own, so that no input stops a walk. What looks only for ASCII, such as digits, separators
 * and quotes, goes byte by byte, since an ASCII byte never occurs inside a longer UTF-8 character.
 * Nothing here keeps state between calls.
 */
#include "base/text.h"

#include <utf8proc.h>

#include <algorithm>
#include <charconv>
#include <cstring>

namespace tessaron {
namespace {

struct Character {
  utf8proc_int32_t code;  ///< Negative for a byte that is not UTF-8.
  std::size_t size;
};

// The offset must lie within the text, because utf8proc takes a negative length to mean text that
// ends at a zero byte. The size returned is at least 1 even for a malformed byte, which is what
// lets the callers' loops end.
Character character_at(std::string_view text, std::size_t offset) {
  utf8proc_int32_t code = -1;
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data()) + offset;
  const auto size = utf8proc_iterate(bytes, static_cast<utf8proc_ssize_t>(text.size() - offset), &code);
  return size > 0 ? Character{code, static_cast<std::size_t>(size)} : Character{-1, 1};
}

bool is_white_space(utf8proc_int32_t code) {
  if (code < 0) return false;
  // Tab, line feed, carriage return and their neighbours, and U+0085, are control characters to
  // Unicode, so the separator categories below would miss them. Those do take in the no-break
  // space, but not the zero-width space, which is a format character.
  if ((code >= 0x09 && code <= 0x0D) || code == 0x85) return true;
  const auto category = utf8proc_category(code);
  return category == UTF8PROC_CATEGORY_ZS || category == UTF8PROC_CATEGORY_ZL ||
         category == UTF8PROC_CATEGORY_ZP;
}

// Maps one code point to one code point, so a letter whose other case takes two letters cannot
// grow into them. The length in bytes may still change, and the reserved size is only a first
// guess. Malformed bytes are copied as they are.
std::string map_characters(std::string_view text, utf8proc_int32_t (*map)(utf8proc_int32_t)) {
  std::string mapped;
  mapped.reserve(text.size());
  for (std::size_t offset = 0; offset < text.size();) {
    const auto [code, size] = character_at(text, offset);
    if (code < 0) {
      mapped += text[offset];
    } else {
      append_utf8(mapped, static_cast<char32_t>(map(code)));
    }
    offset += size;
  }
  return mapped;
}

// The bytes of characters outside ASCII lie outside both letter ranges and stay untouched. With
// 'A', 'Z' and 'a', the letter 'C' is 2 past the first and becomes 'c'.
std::string shift_range(std::string_view text, char first, char last, char new_first) {
  std::string shifted(text);
  for (char& c : shifted) {
    if (c >= first && c <= last) c = static_cast<char>(c - first + new_first);
  }
  return shifted;
}

bool is_scheme_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' ||
         c == '.';
}

/// Where the address that begins at `from` ends: at whatever cannot be in one (white space, quotes, brackets
/// of the text around it).
std::size_t address_end(std::string_view text, std::size_t from) {
  for (std::size_t at = from; at < text.size(); ++at) {
    const char c = text[at];
    // The cast matters where char is signed: the bytes of a non-ASCII character would be negative
    // there, compare as less than a space and end the address early.
    if (c == '"' || c == '\'' || c == '<' || c == '>' || c == '`' || static_cast<unsigned char>(c) <= ' ')
      return at;
  }
  return text.size();
}

}  // namespace

std::string trim(std::string_view text) {
  // The two start crossed over, so a text that is empty or all white space leaves begin at or past
  // end and gives an empty string. For " a b " the first kept character sets begin to 1 and the
  // last moves end to 4, with the inner space kept. A malformed byte counts as something to keep.
  std::size_t begin = text.size();
  std::size_t end = 0;
  for (std::size_t offset = 0; offset < text.size();) {
    const auto [code, size] = character_at(text, offset);
    if (!is_white_space(code)) {
      begin = std::min(begin, offset);
      end = offset + size;
    }
    offset += size;
  }
  return begin < end ? std::string(text.substr(begin, end - begin)) : std::string();
}

std::string without_white_space(std::string_view text) {
  std::string kept;
  for (std::size_t offset = 0; offset < text.size();) {
    const auto [code, size] = character_at(text, offset);
    if (!is_white_space(code)) kept += text.substr(offset, size);
    offset += size;
  }
  return kept;
}

bool is_blank(std::string_view text) {
  return trim(text).empty();
}

std::optional<std::string> non_blank(std::optional<std::string_view> text) {
  auto trimmed = trim(text.value_or(""));
  if (trimmed.empty()) return std::nullopt;
  return trimmed;
}

std::string to_lower(std::string_view text) {
  return map_characters(text, utf8proc_tolower);
}

std::string to_upper(std::string_view text) {
  return map_characters(text, utf8proc_toupper);
}

std::string ascii_lower(std::string_view text) {
  return shift_range(text, 'A', 'Z', 'a');
}

std::string ascii_upper(std::string_view text) {
  return shift_range(text, 'a', 'z', 'A');
}

bool is_digits(std::string_view text) {
  return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

bool is_letter_code(std::string_view text, std::size_t length) {
  return text.size() == length && std::ranges::all_of(text, [](char c) { return c >= 'A' && c <= 'Z'; });
}

std::optional<std::string> digits_of_text(std::optional<std::string_view> text) {
  std::string digits;
  for (const char character : text.value_or("")) {
    if (character >= '0' && character <= '9') digits += character;
  }
  // Turns an empty collection into none; digits hold no white space, so trimming changes nothing
  // else.
  return non_blank(digits);
}

std::size_t char_count(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t offset = 0; offset < text.size(); offset += character_at(text, offset).size) ++count;
  return count;
}

std::string first_chars(std::string_view text, std::size_t count) {
  std::size_t end = 0;
  // Stops at whichever runs out first, the count or the text, and cuts only between characters. A
  // malformed byte uses up one of the count, as it does in char_count.
  for (; count > 0 && end < text.size(); --count) end += character_at(text, end).size;
  return std::string(text.substr(0, end));
}

std::optional<std::size_t> find_invalid_utf8(std::string_view text) {
  constexpr u64 high_bits = 0x8080808080808080;
  // Most of a venue's texts are short and all ASCII: the whole text is looked at first without a branch for
  // each byte.
  {
    std::size_t offset = 0;
    u64 seen = 0;
    for (; offset + sizeof(u64) <= text.size(); offset += sizeof(u64)) {
      u64 word;
      std::memcpy(&word, text.data() + offset, sizeof word);
      // Gathers the top bit of every byte, which is clear in ASCII alone. The mask is the same for
      // each byte, so the machine's byte order does not matter, and memcpy allows a word to begin
      // at any address.
      seen |= word;
    }
    unsigned char rest = 0;
    for (; offset < text.size(); ++offset) rest |= static_cast<unsigned char>(text[offset]);
    if ((seen & high_bits) == 0 && rest < 0x80) return std::nullopt;
  }
  for (std::size_t offset = 0; offset < text.size();) {
    // Eight bytes at a time while they are ASCII, as most of a venue's text is.
    if (text.size() - offset >= sizeof(u64)) {
      // Tried again at every step, so the fast path resumes right after a longer character,
      // wherever that ends. A word with any high bit is left to the single steps below.
      u64 word;
      std::memcpy(&word, text.data() + offset, sizeof word);
      if ((word & high_bits) == 0) {
        offset += sizeof word;
        continue;
      }
    }
    if (static_cast<unsigned char>(text[offset]) < 0x80) {
      ++offset;
      continue;
    }
    const auto [code, size] = character_at(text, offset);
    if (code < 0) return offset;
    offset += size;
  }
  return std::nullopt;
}

std::string with_invalid_utf8_replaced(std::string_view text) {
  std::string sound;
  while (const auto offset = find_invalid_utf8(text)) {
    sound.append(text.substr(0, *offset)).append("\uFFFD");
    // Drops just the one bad byte and searches again from the next. A three-byte character that
    // lost its last byte therefore becomes two U+FFFD, one for each byte that is left.
    text.remove_prefix(*offset + 1);
  }
  return sound.append(text);
}

void append_utf8(std::string& text, char32_t character) {
  // Four bytes hold the longest UTF-8 character. For a value above U+10FFFF utf8proc writes
  // nothing and returns 0, so the text stays as it was.
  utf8proc_uint8_t bytes[4];
  const auto size = utf8proc_encode_char(static_cast<utf8proc_int32_t>(character), bytes);
  text.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
}

std::u32string utf8_characters(std::string_view text) {
  std::u32string characters;
  for (std::size_t offset = 0; offset < text.size();) {
    const auto [code, size] = character_at(text, offset);
    characters += code < 0 ? U'\uFFFD' : static_cast<char32_t>(code);
    offset += size;
  }
  return characters;
}

std::optional<i64> parse_integer(std::string_view text) {
  const bool has_sign = text.starts_with('+') || text.starts_with('-');
  if (!is_digits(text.substr(has_sign ? 1 : 0))) return std::nullopt;
  // from_chars reads a minus but refuses a plus, so only the plus is taken off. The digits were
  // checked before, because from_chars would stop quietly at the first other character: "12a"
  // would read as 12. What can still fail is a number beyond 64 bits.
  if (text.starts_with('+')) text.remove_prefix(1);
  i64 value = 0;
  if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc()) return std::nullopt;
  return value;
}

std::optional<u64> parse_unsigned(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  if (!is_digits(text)) return std::nullopt;
  u64 value = 0;
  if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc()) return std::nullopt;
  return value;
}

void put_digits(char* at, u64 value, int width, unsigned base) {
  constexpr std::string_view digits = "0123456789abcdef";
  // Fills from the right, so 45 in four places gives "0045" and 12345 gives "2345". Exactly
  // `width` characters are written, with no terminator.
  for (int place = width - 1; place >= 0; --place) {
    at[place] = digits[value % base];
    value /= base;
  }
}

std::optional<i64> parse_trimmed_integer(std::string_view text) {
  return parse_integer(trim(text));
}

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  for (auto end = text.find(separator); end != text.npos; end = text.find(separator)) {
    pieces.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  // What follows the last separator is a piece too, so there is one piece more than there are
  // separators: "a,,b" gives "a", "" and "b", and an empty text gives one empty piece.
  pieces.push_back(text);
  return pieces;
}

std::string join(std::span<const std::string> pieces, std::string_view separator) {
  std::string joined;
  for (const auto& piece : pieces) {
    // Tells the first piece by its address and not by whether anything has been joined yet, since
    // an empty first piece still needs its separator: "" and "a" join to ",a".
    if (&piece != pieces.data()) joined += separator;
    joined += piece;
  }
  return joined;
}

std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
  std::string replaced;
  // An empty `from` is found at every position and would never use up the text, so it replaces
  // nothing. The search goes on behind each match, and text that was put in is not searched again.
  for (auto at = text.find(from); !from.empty() && at != text.npos; at = text.find(from)) {
    replaced.append(text.substr(0, at)).append(to);
    text.remove_prefix(at + from.size());
  }
  return replaced.append(text);
}

std::string camel_case(std::string_view snake_case) {
  std::string camel;
  for (const auto word : split(snake_case, '_')) {
    // Leading, trailing and doubled underscores leave empty words, which are skipped: "_order__id"
    // becomes "orderId". The first word that remains keeps its first letter as it is.
    if (word.empty()) continue;
    camel += camel.empty() ? std::string(word.substr(0, 1)) : ascii_upper(word.substr(0, 1));
    camel += word.substr(1);
  }
  return camel;
}

std::string backslash_quoted(std::string_view text) {
  std::string written = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') written += '\\';
    written += c;
  }
  return written + '"';
}

std::string without_credentials(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  std::size_t copied = 0;
  for (auto mark = text.find("://"); mark != std::string_view::npos; mark = text.find("://", mark + 3)) {
    if (mark == 0 || !is_scheme_char(text[mark - 1])) continue;
    const auto start = mark + 3;
    const auto end = address_end(text, start);
    const auto at = text.substr(start, end - start).rfind('@');
    if (at == std::string_view::npos) continue;
    shown.append(text.substr(copied, start - copied));
    copied = start + at + 1;
  }
  shown.append(text.substr(copied));
  return shown;
}

}  // namespace tessaron
