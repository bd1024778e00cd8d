#pragma once

#include "json/json.h"

namespace tessaron::json {

/// What the next value is, known before it is taken.
enum class Ahead { Null, Scalar, String, Array, Object };

/// JSON text, taken one value at a time without building a tree. The reader's other source is a `Value`.
class TextSource {
 public:
  struct Mark {
    std::size_t offset;
    int depth;
  };

  /// With `unique_keys`, a value taken whole refuses an object that repeats a key, as text from outside must.
  explicit TextSource(std::string_view text, bool unique_keys = false)
      : text_(text), unique_keys_(unique_keys) {}

  Read<Ahead> peek();
  Read<Value> take_value();
  Read<> skip_value();
  /// Skips the next value checking only its shape, much faster: its strings are neither decoded nor checked,
  /// and its numbers not converted. For a text whose values are taken later, where they fail if they are not
  /// JSON.
  Read<> pass_over_value();

  // Each of these wants `peek` to have announced its kind. A visitor takes or skips one value.
  Read<> take_string(std::string& text);
  Read<> each_element(FunctionRef<Read<>()> visit);
  Read<> each_member(FunctionRef<Read<>(const std::string& key)> visit);
  /// An object of exactly one entry, as an enumeration's variant comes: `key` sees the key before the colon,
  /// and `value` takes or skips what follows it.
  Read<> single_entry(FunctionRef<Read<>(const std::string& key)> key, FunctionRef<Read<>()> value);

  /// Only white space may be left.
  Read<> finish();

  Mark mark() const { return {offset_, depth_}; }
  void rewind(Mark mark);

  /// A data error at the last byte taken.
  std::unexpected<ReadError> fail(std::string_view message) const;
  /// A data error at the key just met.
  std::unexpected<ReadError> fail_at_key(std::string_view message) const;
  /// A syntax error at the next byte.
  std::unexpected<ReadError> malformed(std::string_view message) const;

 private:
  /// The next byte after any white space, or none at the end of the text.
  std::optional<char> next_token();
  bool take_if(char expected);

  Read<> enter();
  Read<bool> next_element(bool first);
  /// Without `key`, the key is passed over.
  Read<bool> next_member(bool first, std::string* key);
  Read<> skip(bool checked);
  Read<> pass_over_string();
  Read<Value> take_scalar();
  Read<Value> take_word(std::string_view word, Value value);
  Read<Value> take_number();
  /// Reports whether the number has neither fraction nor exponent.
  Read<bool> pass_over_number();
  Read<> take_digits();
  Read<> take_escape(std::string& text);
  Read<char32_t> take_hex_unit();

  std::unexpected<ReadError> error_at(std::size_t end, ReadError::Class error_class,
                                      std::string_view message) const;

  std::string_view text_;
  std::size_t offset_ = 0;
  std::size_t key_end_ = 0;
  int depth_ = 0;
  bool unique_keys_ = false;
};

}  // namespace tessaron::json
