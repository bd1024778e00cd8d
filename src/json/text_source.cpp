/*
 * Parses JSON text held in memory through one shared cursor, `offset_`, which reading moves
 * forward and `rewind` sets back. `peek` skips whitespace and classifies the next token without
 * taking it; the caller then takes the value, skips it, or walks an array or object with a
 * visitor. The visitor must consume each value itself, because the walk next looks for the comma
 * or closing bracket. Errors carry line and column, and the walks put the path in front as an
 * error passes outward. `finish` comes last and refuses text left after the value.
 */
#include "json/text_source.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>

#include "base/text.h"

namespace tessaron::json {
namespace {

// Bounds the recursion of `take_value` and of nested walks: with 127 brackets entered, `enter`
// refuses the next one. `skip` does not count towards it.
constexpr int max_depth = 127;
constexpr std::string_view eof_in_value = "EOF while parsing a value";
constexpr std::string_view eof_in_string = "EOF while parsing a string";

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Empty when the number does not fit T. `pass_over_number` has already checked the syntax, so
// overflow is the only failure left.
template <class T>
std::optional<T> whole_number(std::string_view digits) {
  T number{};
  if (std::from_chars(digits.data(), digits.data() + digits.size(), number).ec != std::errc())
    return std::nullopt;
  return number;
}

/// Unlike `from_chars`, this tells too large (infinite) from too small (zero).
double real_number(std::string_view digits) {
  // The decimal separator must be a point whatever locale the process has set, so a C locale is
  // made once and kept. The string copy below supplies the terminating zero that `strtod_l` needs
  // and a view lacks.
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
  return strtod_l(std::string(digits).c_str(), nullptr, c_locale);
}

}  // namespace

std::optional<char> TextSource::next_token() {
  for (; offset_ < text_.size(); ++offset_) {
    const char c = text_[offset_];
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return c;
  }
  return std::nullopt;
}

// Skips no whitespace, so where whitespace is allowed `next_token` has to run first.
bool TextSource::take_if(char expected) {
  if (offset_ == text_.size() || text_[offset_] != expected) return false;
  ++offset_;
  return true;
}

Read<Ahead> TextSource::peek() {
  const auto token = next_token();
  if (!token) return malformed(eof_in_value);
  switch (*token) {
    case 'n': return Ahead::Null;
    case '"': return Ahead::String;
    case '[': return Ahead::Array;
    case '{': return Ahead::Object;
    case 't':
    case 'f':
    case '-': return Ahead::Scalar;
    default: return is_digit(*token) ? Read<Ahead>(Ahead::Scalar) : malformed("expected value");
  }
}

Read<Value> TextSource::take_value() {
  const auto ahead = TRY(peek());
  if (ahead == Ahead::Array) {
    Array elements;
    TRY(each_element([&]() -> Read<> {
      elements.push_back(TRY(take_value()));
      return {};
    }));
    return elements;
  }
  if (ahead == Ahead::Object) {
    Object members;
    TRY(each_member([&](const std::string& key) -> Read<> {
      // Runs before the value is read, while `key_end_` still marks this key; keys nested in the
      // value would move it. Without `unique_keys_` the last duplicate wins: {"a":1,"a":2} keeps
      // 2.
      if (unique_keys_ && members.contains(key)) return fail_at_key(fmt::format("duplicate field `{}`", key));
      auto value = TRY(take_value());
      members.insert_or_assign(members.end(), key, std::move(value));
      return {};
    }));
    return members;
  }
  return take_scalar();
}

// Checks strings and keys as strictly as taking them does: escapes, UTF-8 and control characters.
Read<> TextSource::skip_value() {
  return skip(true);
}

// Still checks brackets, commas, colons, numbers and words, but not what stands inside strings and
// keys.
Read<> TextSource::pass_over_value() {
  return skip(false);
}

// A skipped value may nest to any depth, so this keeps its own stack.
Read<> TextSource::skip(bool checked) {
  std::string open_brackets;
  std::string key;
  std::string* const key_taken = checked ? &key : nullptr;
  do {
    const auto ahead = TRY(peek());
    // True just after an opening bracket, when the next entry has no comma before it.
    bool first = ahead == Ahead::Array || ahead == Ahead::Object;
    if (first) {
      open_brackets += text_[offset_++];
    } else if (checked) {
      TRY(take_scalar());
    } else if (ahead == Ahead::String) {
      TRY(pass_over_string());
    } else if (ahead == Ahead::Scalar && text_[offset_] != 't' && text_[offset_] != 'f') {
      TRY(pass_over_number());
    } else {
      TRY(take_scalar());
    }
    // Closes every bracket that ends here, then stops at the next entry. In [[1],2], after the 1
    // the inner list closes, the outer one takes its comma, and the outer loop goes on with 2.
    while (!open_brackets.empty() &&
           !TRY(open_brackets.back() == '[' ? next_element(first) : next_member(first, key_taken))) {
      open_brackets.pop_back();
      // The enclosing bracket now has an entry. Were this still true after the empty list in
      // [[],2], the comma would not be taken and would be read as a value.
      first = false;
    }
  } while (!open_brackets.empty());
  return {};
}

// The cursor must already stand on the opening bracket, which is stepped over unchecked.
Read<> TextSource::enter() {
  if (depth_ == max_depth) return malformed("recursion limit exceeded");
  ++depth_;
  ++offset_;
  return {};
}

Read<> TextSource::each_element(FunctionRef<Read<>()> visit) {
  TRY(enter());
  for (std::size_t index = 0; TRY(next_element(index == 0)); ++index) {
    if (auto visited = visit(); !visited) {
      auto& path = visited.error().path;
      // Each level adds its part in front: `port` becomes `[2].port` in a list, then
      // `items[2].port` in the object around it. No dot goes before a bracket.
      path = fmt::format("[{}]{}{}", index, path.empty() || path.starts_with('[') ? "" : ".", path);
      return visited;
    }
  }
  // A failed walk returns without this step and leaves `depth_` raised, so reading on after a
  // failure takes a `rewind` to a mark from before the walk.
  --depth_;
  return {};
}

Read<> TextSource::each_member(FunctionRef<Read<>(const std::string&)> visit) {
  TRY(enter());
  std::string key;
  for (bool first = true; TRY(next_member(first, &key)); first = false) {
    if (auto visited = visit(key); !visited) {
      auto& path = visited.error().path;
      path = fmt::format("{}{}{}", key, path.empty() || path.starts_with('[') ? "" : ".", path);
      return visited;
    }
  }
  --depth_;
  return {};
}

// Reads an object of exactly one member; an empty one and a second member both fail. `key` runs
// before the colon is read, and `value` must consume the value. Unlike the walks, this adds
// nothing to the error's path.
Read<> TextSource::single_entry(FunctionRef<Read<>(const std::string&)> key, FunctionRef<Read<>()> value) {
  TRY(enter());
  const auto token = next_token();
  if (!token) return malformed(eof_in_value);
  if (token != '"') return malformed(token == '}' ? "expected value" : "key must be a string");
  std::string name;
  TRY(take_string(name));
  key_end_ = offset_;
  TRY(key(name));

  if (!next_token()) return malformed("EOF while parsing an object");
  if (!take_if(':')) return malformed("expected `:`");
  TRY(value());
  if (!next_token()) return malformed("EOF while parsing an object");
  if (!take_if('}')) return malformed("expected value");
  --depth_;
  return {};
}

// True leaves the cursor before an element; false means that the closing bracket has been taken.
Read<bool> TextSource::next_element(bool first) {
  if (!next_token()) return malformed("EOF while parsing a list");
  if (take_if(']')) return false;
  if (first) return true;
  if (!take_if(',')) return malformed("expected `,` or `]`");
  if (next_token() == ']') return malformed("trailing comma");
  return true;
}

// True leaves the cursor just behind the colon. With a null `key` the key is passed over without
// being decoded.
Read<bool> TextSource::next_member(bool first, std::string* key) {
  if (!next_token()) return malformed("EOF while parsing an object");
  if (take_if('}')) return false;
  if (!first && !take_if(',')) return malformed("expected `,` or `}`");

  const auto token = next_token();
  if (!token) return malformed(eof_in_value);
  if (token == '}') return malformed("trailing comma");
  if (token != '"') return malformed("key must be a string");
  TRY(key ? take_string(*key) : pass_over_string());
  key_end_ = offset_;

  if (!next_token()) return malformed("EOF while parsing an object");
  if (!take_if(':')) return malformed("expected `:`");
  return true;
}

// Needs a preceding `peek` that found a string, null or scalar: the character is read without a
// bounds check, and whatever is no word or string goes to `take_number`.
Read<Value> TextSource::take_scalar() {
  switch (text_[offset_]) {
    case 'n': return take_word("null", nullptr);
    case 't': return take_word("true", true);
    case 'f': return take_word("false", false);
    case '"': {
      std::string text;
      TRY(take_string(text));
      return text;
    }
    default: return take_number();
  }
}

Read<Value> TextSource::take_word(std::string_view word, Value value) {
  for (const char letter : word) {
    if (!take_if(letter)) return malformed(offset_ == text_.size() ? eof_in_value : "expected ident");
  }
  return value;
}

Read<> TextSource::take_digits() {
  if (offset_ == text_.size()) return malformed(eof_in_value);
  if (!is_digit(text_[offset_])) return malformed("invalid number");
  while (offset_ < text_.size() && is_digit(text_[offset_])) ++offset_;
  return {};
}

// Returns whether the number has neither fraction nor exponent: 12 is whole, 1.0 and 1e3 are not.
// A leading zero must stand alone, so 01 fails.
Read<bool> TextSource::pass_over_number() {
  take_if('-');
  if (!take_if('0')) {
    TRY(take_digits());
  } else if (offset_ < text_.size() && is_digit(text_[offset_])) {
    return malformed("invalid number");
  }
  const auto whole_end = offset_;
  if (take_if('.')) TRY(take_digits());
  if (take_if('e') || take_if('E')) {
    if (!take_if('+')) take_if('-');
    TRY(take_digits());
  }
  return offset_ == whole_end;
}

Read<Value> TextSource::take_number() {
  const auto start = offset_;
  const bool whole = TRY(pass_over_number());
  const auto digits = text_.substr(start, offset_ - start);
  const bool negative = digits.starts_with('-');
  // An integer cannot keep the sign of -0, so it becomes a double.
  if (whole && digits != "-0") {
    // A whole number that does not fit falls through to double: 18446744073709551615 stays a u64,
    // one more does not.
    if (const auto number = negative ? Value(whole_number<i64>(digits)) : Value(whole_number<u64>(digits));
        !number.is_null()) {
      return number;
    }
  }
  const double real = real_number(digits);
  // 1e400 comes back infinite and is refused, while 1e-400 becomes zero and is accepted.
  if (std::isinf(real)) return error_at(offset_, ReadError::Class::Syntax, "number out of range");
  return real;
}

Read<> TextSource::take_string(std::string& text) {
  text.clear();
  ++offset_;
  while (true) {
    const auto start = offset_;
    // Taken as unsigned, bytes of multi-byte characters are 0x80 or more and count as plain; as
    // signed char they could fall below 0x20.
    const auto is_plain = [](unsigned char c) { return c != '"' && c != '\\' && c >= 0x20; };
    while (offset_ < text_.size() && is_plain(text_[offset_])) ++offset_;
    if (offset_ == text_.size()) return malformed(eof_in_string);

    const auto run = text_.substr(start, offset_ - start);
    // A run ends only at an ASCII byte or the end of the text, so no valid multi-byte character is
    // split between two checks.
    if (const auto bad = find_invalid_utf8(run)) {
      return error_at(start + *bad + 1, ReadError::Class::Syntax, "invalid unicode code point");
    }
    text += run;
    if (take_if('"')) return {};
    if (!take_if('\\')) return malformed("control character (\\u0000-\\u001F) found while parsing a string");
    TRY(take_escape(text));
  }
}

// The string ends at the first quote that an odd run of backslashes does not escape. Of a string that
// `take_string` takes, that is where it ends too.
Read<> TextSource::pass_over_string() {
  ++offset_;
  while (true) {
    const auto quote = text_.find('"', offset_);
    if (quote == text_.npos) {
      offset_ = text_.size();
      return malformed(eof_in_string);
    }
    // In "a\"b" the first quote found has one backslash before it and the search goes on; in "a\\"
    // there are two, and the string ends.
    std::size_t backslashes = 0;
    while (quote - backslashes > offset_ && text_[quote - backslashes - 1] == '\\') ++backslashes;
    offset_ = quote + 1;
    if (backslashes % 2 == 0) return {};
  }
}

Read<> TextSource::take_escape(std::string& text) {
  // The two strings run in parallel: the position of a letter here is that of its character in
  // `meanings`.
  constexpr std::string_view letters = "\"\\/bfnrt";
  constexpr std::string_view meanings = "\"\\/\b\f\n\r\t";
  if (offset_ == text_.size()) return malformed(eof_in_string);
  if (const auto known = letters.find(text_[offset_]); known != letters.npos) {
    text += meanings[known];
    ++offset_;
    return {};
  }
  if (!take_if('u')) return malformed("invalid escape");

  const auto is_trailing = [](char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; };
  const auto lone_surrogate = [&] {
    return error_at(offset_, ReadError::Class::Syntax, "lone leading surrogate in hex escape");
  };
  char32_t character = TRY(take_hex_unit());
  if (is_trailing(character)) return lone_surrogate();
  if (character >= 0xD800 && character <= 0xDBFF) {
    if (!take_if('\\') || !take_if('u'))
      return malformed(offset_ == text_.size() ? eof_in_string : "unexpected end of hex escape");
    const char32_t trailing = TRY(take_hex_unit());
    if (!is_trailing(trailing)) return lone_surrogate();
    character = 0x10000 + ((character - 0xD800) << 10) + (trailing - 0xDC00);
  }
  append_utf8(text, character);
  return {};
}

Read<char32_t> TextSource::take_hex_unit() {
  if (text_.size() - offset_ < 4) return error_at(text_.size(), ReadError::Class::Syntax, eof_in_string);
  const char* digits = text_.data() + offset_;
  offset_ += 4;
  u16 unit = 0;
  // Comparing the end pointer demands four hex digits, since `from_chars` alone would accept 12
  // from 12g4. Four digits always fit a u16.
  if (std::from_chars(digits, digits + 4, unit, 16).ptr != digits + 4) {
    return error_at(offset_, ReadError::Class::Syntax, "invalid escape");
  }
  return unit;
}

Read<> TextSource::finish() {
  if (next_token()) return malformed("trailing characters");
  return {};
}

void TextSource::rewind(Mark mark) {
  offset_ = mark.offset;
  depth_ = mark.depth;
}

std::unexpected<ReadError> TextSource::fail(std::string_view message) const {
  return error_at(offset_, ReadError::Class::Data, message);
}

// Points at the end of the last key read, so it has to be called before a value with keys of its
// own is read.
std::unexpected<ReadError> TextSource::fail_at_key(std::string_view message) const {
  return error_at(key_end_, ReadError::Class::Data, message);
}

// Counts the offending character as taken, so the column is that of the character itself: the x in
// [1 x is at column 4.
std::unexpected<ReadError> TextSource::malformed(std::string_view message) const {
  return error_at(offset_ + 1, ReadError::Class::Syntax, message);
}

std::unexpected<ReadError> TextSource::error_at(std::size_t end, ReadError::Class error_class,
                                                std::string_view message) const {
  const auto taken = text_.substr(0, end);
  const auto line = std::ranges::count(taken, '\n') + 1;
  // Columns count bytes, not characters. On the first line `rfind` gives npos, and adding 1 wraps
  // it to 0.
  const auto column = taken.size() - (taken.rfind('\n') + 1);
  return std::unexpected(
      ReadError{error_class, fmt::format("{} at line {} column {}", message, line, column)});
}

}  // namespace tessaron::json
