/*
 * Turns C++ data into JSON, either as text or as a `Value` tree, by walking the run-time
 * description that comes with it. Data travels as a `Node`, and `each_element` and `each_member`
 * decide what an array or object contains, so that both outputs draw on the same choice.
 * `TextWriter` appends straight to the caller's string and goes through `value_of` just for the
 * kinds it does not write itself. Strings end in `append_quoted` and reals in `format_real`.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "base/text.h"
#include "json/json.h"

namespace tessaron::json {
namespace {

using Kind = Type::Kind;
using detail::as;

/// A value together with its description.
struct Node {
  // Both members refer to things owned elsewhere, so a node must not outlive its data.
  const Type& type;
  const void* data;
};

template <class T>
Node node_of(const T& value) {
  return {type_of<T>(), &value};
}

bool is_empty(Node node) {
  if (node.type.kind == Kind::Boolean) return !as<bool>(node.data);
  if (node.type.kind == Kind::String) return as<std::string>(node.data).empty();
  // `size` is described for optionals, lists and maps alone, so a number or a record must not come
  // here.
  return node.type.size(node.data) == 0;
}

Node held_by_union(Node node) {
  const auto index = static_cast<std::size_t>(node.type.load(node.data));
  return {node.type.fields[index].type(), node.type.at(node.data, index)};
}

/// The elements of a list or tuple.
void each_element(Node node, FunctionRef<void(Node)> visit) {
  const auto& [type, data] = node;
  // A tuple has `fields` and a list has none, so just one of the two loops does any work.
  for (const Field& field : type.fields) visit({field.type(), field.in(data)});
  if (type.kind != Kind::List) return;
  for (std::size_t index = 0, size = type.size(data); index < size; ++index)
    visit({type.element(), type.at(data, index)});
}

/// The members that a map, record or tagged union writes.
void each_member(Node node, FunctionRef<void(std::string_view, Node)> visit) {
  const Type& type = node.type;
  if (type.kind == Kind::Map) {
    type.each_entry(node.data, [&](const std::string& key, const void* value) {
      visit(key, {type.element(), value});
    });
  } else if (type.kind == Kind::Record) {
    for (const Field& field : type.fields) {
      const Node member{field.type(), field.in(node.data)};
      // The order of the tests matters: `is_empty` is asked only of a field that may be left out,
      // since a field of another kind may have no `size`.
      if (!field.may_be_omitted() || !is_empty(member)) visit(field.key, member);
    }
  } else if (type.kind == Kind::Union) {
    visit(type.tag_key, node_of(type.fields[static_cast<std::size_t>(type.load(node.data))].key));
    const Node content = held_by_union(node);
    // Without a content key the held record's members follow the tag, as in
    // {"type":"cash","sum":5}; with the content key "data" they are nested, as in
    // {"type":"cash","data":{"sum":5}}. A held Unit adds nothing either way, since no branch of
    // this function matches it.
    if (type.content_key.empty()) {
      each_member(content, visit);
    } else if (content.type.kind != Kind::Unit) {
      visit(type.content_key, content);
    }
  }
}

Value value_of(Node node) {
  const Type& type = node.type;
  const void* data = node.data;
  switch (type.kind) {
    case Kind::Unit: return nullptr;
    case Kind::Boolean: return as<bool>(data);
    case Kind::Integer:
      // `load` returns an i64 even for unsigned types, so the cast restores the upper half of the
      // range: -1 loaded from a u64 becomes 18446744073709551615.
      return type.min < 0 ? Value(type.load(data)) : Value(static_cast<u64>(type.load(data)));
    case Kind::Real: return std::isfinite(as<double>(data)) ? Value(as<double>(data)) : Value();
    case Kind::String: return as<std::string>(data);
    case Kind::Any: return as<Value>(data);
    case Kind::Enum: return type.wire_names.at(static_cast<std::size_t>(type.load(data)));
    case Kind::Optional: return is_empty(node) ? Value() : value_of({type.element(), type.at(data, 0)});
    case Kind::List:
    case Kind::Tuple: {
      Array elements;
      each_element(node, [&](Node element) { elements.push_back(value_of(element)); });
      return elements;
    }
    case Kind::Union:
      if (type.tag_key.empty()) return value_of(held_by_union(node));
      [[fallthrough]];
    case Kind::Map:
    case Kind::Record: {
      Object members;
      // `emplace` keeps the first entry for a key, so a union's tag, visited first, wins over a
      // member of the same name. The map also sorts its keys, whereas `TextWriter` writes a record
      // in field order.
      each_member(node, [&](std::string_view key, Node member) { members.emplace(key, value_of(member)); });
      return members;
    }
  }
  std::unreachable();
}

void append_escaped(std::string& text, std::string_view raw) {
  constexpr std::string_view specials = "\"\\\b\t\n\f\r";
  constexpr std::string_view letters = "\"\\btnfr";
  // The byte is taken as unsigned, or the bytes of non-ASCII characters could count as negative
  // and be escaped as control characters.
  const auto needs_escape = [](unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; };
  while (true) {
    const auto special = std::ranges::find_if(raw, needs_escape);
    text.append(raw.begin(), special);
    if (special == raw.end()) return;
    const auto known = specials.find(*special);
    text +=
        known == specials.npos ? fmt::format("\\u{:04x}", int{*special}) : std::string{'\\', letters[known]};
    raw = {special + 1, raw.end()};
  }
}

class TextWriter {
 public:
  TextWriter(std::string& text, Layout layout, std::size_t limit = SIZE_MAX)
      : text_(text), indented_(layout == Layout::Indented), limit_(limit) {}

  void write(Node node) {
    // Tested before writing, so the text can overshoot by a string or by brackets still to be
    // closed. It never shrinks, so once past the limit it stays past, and the caller can tell from
    // its size.
    if (text_.size() > limit_) return;
    const auto& [type, data] = node;
    switch (type.kind) {
      case Kind::String: return append_quoted(text_, as<std::string>(data));
      case Kind::Any: return write(as<Value>(data));
      case Kind::Optional: return is_empty(node) ? write(Value()) : write({type.element(), type.at(data, 0)});
      case Kind::List:
      case Kind::Tuple: return write_array(node);
      case Kind::Union: return type.tag_key.empty() ? write(held_by_union(node)) : write_object(node);
      case Kind::Map:
      case Kind::Record: return write_object(node);
      // Written where they lie: a long list holds tens of thousands of numbers.
      case Kind::Boolean: text_ += as<bool>(data) ? "true" : "false"; return;
      case Kind::Integer: return write_integer(type, data);
      default: return write(value_of(node));
    }
  }

 private:
  void write_integer(const Type& type, const void* data) {
    const i64 number = type.load(data);
    // The longest results, such as -9223372036854775808, take 20 characters, so the conversion
    // cannot run out of room.
    char digits[24];
    const auto written = type.min < 0
                             ? std::to_chars(std::begin(digits), std::end(digits), number)
                             : std::to_chars(std::begin(digits), std::end(digits), static_cast<u64>(number));
    text_.append(std::begin(digits), written.ptr);
  }

  void write(const Value& value) {
    if (text_.size() > limit_) return;
    switch (value.kind()) {
      case Value::Kind::Null: text_ += "null"; return;
      case Value::Kind::Boolean: text_ += *value.boolean() ? "true" : "false"; return;
      case Value::Kind::Unsigned: text_ += std::to_string(*value.unsigned_integer()); return;
      case Value::Kind::Negative: text_ += std::to_string(*value.integer()); return;
      case Value::Kind::Real: text_ += format_real(*value.number()); return;
      case Value::Kind::String: return append_quoted(text_, *value.string());
      // Wrapped as nodes, the arrays and objects of a tree share the comma, indentation and limit
      // handling of described types.
      case Value::Kind::Array: return write_array(node_of(*value.array()));
      case Value::Kind::Object: return write_object(node_of(*value.object()));
    }
  }

  void write_array(Node node) {
    open('[');
    each_element(node, [&](Node element) {
      separate();
      write(element);
    });
    close(']');
  }

  void write_object(Node node) {
    open('{');
    each_member(node, [&](std::string_view key, Node member) {
      if (text_.size() > limit_) return;
      separate();
      append_quoted(text_, key);
      if (indented_)
        text_ += ": ";
      else
        text_ += ':';
      write(member);
    });
    close('}');
  }

  void open(char bracket) {
    text_ += bracket;
    ++depth_;
    just_opened_ = true;
  }

  void separate() {
    if (text_.size() > limit_) return;
    // One flag serves every depth, because closing an inner bracket clears it. In [[],1] the inner
    // pair opens and closes with the flag set and then cleared, so the 1 gets its comma.
    if (!std::exchange(just_opened_, false)) text_ += ',';
    break_line();
  }

  void close(char bracket) {
    --depth_;
    // An empty array or object stays on one line even when indented. The depth has already
    // dropped, so otherwise the bracket lines up with the line that opened it.
    if (!std::exchange(just_opened_, false)) break_line();
    text_ += bracket;
  }

  void break_line() {
    if (indented_) text_.append("\n").append(depth_ * 2, ' ');
  }

  std::string& text_;
  bool indented_;
  std::size_t limit_;  ///< Past it, nothing more is written.
  std::size_t depth_ = 0;
  bool just_opened_ = false;
};

/// Whether a text goes between quotes as it stands: ASCII, with no control character, quote or backslash.
/// Eight bytes at a time, each word tested for a byte below 0x20, one with its high bit, and a quote or a
/// backslash; the last word overlaps the one before it, and a text shorter than a word is filled out with
/// letters.
bool is_plain(std::string_view raw) {
  constexpr u64 ones = 0x0101010101010101;
  constexpr u64 highs = 0x8080808080808080;
  // Subtracting makes a byte below `than` borrow into its high bit: a tab gives 0x09 - 0x20 =
  // 0xE9, a space gives 0. A borrow can also mark the byte above, but only when a lower one is
  // truly below, so the test against zero holds. For quotes and backslashes, the XOR turns the
  // sought byte into 0, the one value below 1.
  const auto has_less = [](u64 word, u64 than) { return (word - ones * than) & ~word & highs; };
  const auto plain = [&](u64 word) {
    return ((word & highs) | has_less(word, 0x20) | has_less(word ^ (ones * '"'), 1) |
            has_less(word ^ (ones * '\\'), 1)) == 0;
  };
  u64 word = ones * 'a';
  if (raw.size() < sizeof word) {
    if (!raw.empty()) std::memcpy(&word, raw.data(), raw.size());
    return plain(word);
  }
  // The strict comparison leaves the last word to the load after the loop: 20 bytes are read at 0
  // and 8, then at 12.
  for (std::size_t offset = 0; offset + sizeof word < raw.size(); offset += sizeof word) {
    std::memcpy(&word, raw.data() + offset, sizeof word);
    if (!plain(word)) return false;
  }
  std::memcpy(&word, raw.data() + raw.size() - sizeof word, sizeof word);
  return plain(word);
}

}  // namespace

void append_quoted(std::string& text, std::string_view raw) {
  // Nearly every text, and every key, is ASCII with nothing to escape: one look at it, and it goes in whole.
  if (is_plain(raw)) {
    text += '"';
    text.append(raw);
    text += '"';
    return;
  }
  text += '"';
  while (const auto bad = find_invalid_utf8(raw)) {
    append_escaped(text, raw.substr(0, *bad));
    text += "\uFFFD";
    // One bad byte is replaced at a time and the search resumes right after it, so a broken
    // sequence may yield several replacement characters.
    raw.remove_prefix(*bad + 1);
  }
  append_escaped(text, raw);
  text += '"';
}

void append_text(std::string& text, const Type& type, const void* source, Layout layout) {
  TextWriter(text, layout).write({type, source});
}

std::optional<std::string> to_text_within(const Value& value, std::size_t max_bytes, Layout layout) {
  std::string text;
  TextWriter(text, layout, max_bytes).write({type_of<Value>(), &value});
  // A text of exactly `max_bytes` is accepted; a longer one was cut off midway and is thrown away.
  if (text.size() > max_bytes) return std::nullopt;
  return text;
}

Value write_value(const Type& type, const void* source) {
  return value_of({type, source});
}

std::string quote(std::string_view text) {
  std::string quoted;
  append_quoted(quoted, text);
  return quoted;
}

std::string format_real(double number) {
  if (!std::isfinite(number)) return "null";
  const double magnitude = std::abs(number);
  // Fixed notation is kept to this range so that the digits fit the buffer; 1e300 written out
  // would not.
  const bool plain = magnitude == 0 || (magnitude >= 1e-5 && magnitude < 1e16);
  char digits[40];
  const auto written = std::to_chars(digits, std::end(digits), number,
                                     plain ? std::chars_format::fixed : std::chars_format::scientific);
  std::string text(digits, written.ptr);
  // `to_chars` writes a sign and at least two exponent digits, so 1e+16 becomes 1e16 and 1e-07
  // becomes 1e-7, while 1e-10 stays.
  if (!plain) return replace_all(replace_all(text, "e+", "e"), "e-0", "e-");
  // A whole number such as 3 comes out as 3.0, which keeps it apart from an integer in the text.
  return text.contains('.') ? text : text + ".0";
}

}  // namespace tessaron::json
