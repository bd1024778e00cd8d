#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/types.h"

/// UTF-8 text. A "character" is a code point.
namespace tessaron {

/// Without the Unicode white space at either end.
std::string trim(std::string_view text);
bool is_blank(std::string_view text);

/// Without any white space, inside as well as around.
std::string without_white_space(std::string_view text);

/// The trimmed text, or none when nothing is left of it.
std::optional<std::string> non_blank(std::optional<std::string_view> text);

std::string to_lower(std::string_view text);
std::string to_upper(std::string_view text);
std::string ascii_lower(std::string_view text);
std::string ascii_upper(std::string_view text);

/// Whether the text is one or more ASCII digits.
bool is_digits(std::string_view text);

/// The form of a country or currency code: exactly so many letters from A to Z.
bool is_letter_code(std::string_view text, std::size_t length);

/// The ASCII digits of a text in their order, as of a phone number; none when it has none.
std::optional<std::string> digits_of_text(std::optional<std::string_view> text);

std::size_t char_count(std::string_view text);
std::string first_chars(std::string_view text, std::size_t count);

/// The offset of the first byte that is not well-formed UTF-8.
std::optional<std::size_t> find_invalid_utf8(std::string_view text);
/// Each byte that is not well-formed UTF-8 becomes U+FFFD, so that the text always reads.
std::string with_invalid_utf8_replaced(std::string_view text);
void append_utf8(std::string& text, char32_t character);
/// The characters of UTF-8 text; each byte that is not well-formed UTF-8 is U+FFFD.
std::u32string utf8_characters(std::string_view text);

/// An optional sign and decimal digits, and nothing else.
std::optional<i64> parse_integer(std::string_view text);
std::optional<i64> parse_trimmed_integer(std::string_view text);
/// Decimal digits after at most one "+", and nothing else, up to the largest unsigned 64-bit number.
std::optional<u64> parse_unsigned(std::string_view text);

/// Writes `value` as `width` digits of `base` (10 or 16, lower case), zeros first, over the characters at
/// `at`. The value must fit: what does not is cut off at the left.
void put_digits(char* at, u64 value, int width, unsigned base = 10);

/// The pieces between separators, empty ones included. They point into `text`.
std::vector<std::string_view> split(std::string_view text, char separator);
std::string join(std::span<const std::string> pieces, std::string_view separator);
std::string replace_all(std::string_view text, std::string_view from, std::string_view to);

/// Between double quotes, with `"` and `\` escaped by a backslash, so that nothing ends the value early.
std::string backslash_quoted(std::string_view text);

/// The text with the user name and password taken out of every address in it, so that a line for the log
/// never holds a camera's password: "rtsp://admin:p@ss@cam/1" is shown as "rtsp://cam/1". The user part ends
/// at the address's last "@", since a password may hold "@", "/", "?" or "#" as a camera's user typed it.
std::string without_credentials(std::string_view text);

/// "order_item_id" as "orderItemId".
std::string camel_case(std::string_view snake_case);

}  // namespace tessaron
