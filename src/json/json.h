#pragma once

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "json/record.h"

/// Reading and writing JSON, for `Value` and for everything that `json/record.h` can describe.
namespace tessaron::json {

struct ReadError {
  enum class Class { Syntax, Data };

  Class error_class = Class::Data;
  /// From text, it ends with the position: "missing field `id` at line 1 column 2".
  std::string message;
  /// The way to the failing value: "payload.items[2]".
  std::string path;

  /// Lets TRY pass it on from a function that answers a `Result`, as an internal error.
  operator Error() const { return {.kind = Error::Kind::Internal, .message = message}; }
};

template <class T = void>
using Read = std::expected<T, ReadError>;

enum class Layout { Compact, Indented };

// The untyped forms. `target` points at a fresh value of `type`. `LenientEntries` among `flags` reads the
// document itself as a field with that option reads its value; `UniqueKeys` is for text from outside, where a
// value taken whole (`json::Value`) refuses a repeated key as a record does. Without it the last one stays.
Read<> read_text(const Type& type, void* target, std::string_view text, unsigned flags = 0);
Read<> read_value(const Type& type, void* target, const Value& value);

/// Where the value of each of `keys` begins in `text`, an object of JSON text read one member at a time, as a
/// command's arguments are: the offset to hand to `read_text_at`, or none for a key that it lacks. Text that
/// is JSON but no object has none of them. One of `keys` given twice is refused, naming it in the error's
/// path, as a record refuses its own; the values of `keys` are left to their readers, the rest has to be
/// JSON.
Read<std::vector<std::optional<std::size_t>>> find_members(std::string_view text,
                                                           std::span<const std::string_view> keys);
/// Reads the value that begins at `offset` of `text`, a member's as `find_members` found it. Errors give the
/// position in the whole text.
Read<> read_text_at(const Type& type, void* target, std::string_view text, std::size_t offset,
                    unsigned flags = 0);
void append_text(std::string& text, const Type& type, const void* source, Layout layout = Layout::Compact);
Value write_value(const Type& type, const void* source);

/// Meets keys in document order and refuses a repeated one. `UniqueKeys` among `flags` refuses it inside a
/// `json::Value` of the record too, for text that came from outside.
template <class T>
Read<T> from_text(std::string_view text, unsigned flags = 0) {
  T target{};
  TRY(read_text(type_of<T>(), &target, text, flags));
  return target;
}

/// Meets keys in byte order; errors have no position.
template <class T>
Read<T> from_value(const Value& value) {
  T target{};
  TRY(read_value(type_of<T>(), &target, value));
  return target;
}

/// Of a repeated key, the last one stays.
Read<Value> parse(std::string_view text);

/// Records write their keys in declared order; a `Value` inside one keeps its byte order.
template <class T>
std::string to_text(const T& source, Layout layout = Layout::Compact) {
  std::string text;
  append_text(text, type_of<T>(), &source, layout);
  return text;
}

/// The text of a value, or none once it would be longer than `max_bytes`, which it stops writing at.
std::optional<std::string> to_text_within(const Value& value, std::size_t max_bytes,
                                          Layout layout = Layout::Compact);

/// Every key ends up in byte order.
template <class T>
Value to_value(const T& source) {
  return write_value(type_of<T>(), &source);
}

/// The text as a JSON string, quotes included. Bytes that are not UTF-8 (a device's name, a system message)
/// become U+FFFD, so that the text always reads.
std::string quote(std::string_view text);
/// The same, at the end of `text`.
void append_quoted(std::string& text, std::string_view raw);

/// The shortest form that reads back as the same number; whole numbers end in ".0".
std::string format_real(double number);

}  // namespace tessaron::json
