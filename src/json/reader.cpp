/*
 * Fills described values from JSON. One `Reader` walks the type's table and asks a source for what
 * comes next; the source is either text or a parsed `Value`, both offering the same operations.
 * Each visitor has to take or skip exactly the value it is called for, or a text source would lose
 * its place. Where a first attempt may fail or a tag has to be found first, the reader marks the
 * position and rewinds. The functions at the end choose the source and the flags.
 */
#include <utf8proc.h>

#include <algorithm>
#include <bitset>

#include "base/text.h"
#include "json/json.h"
#include "json/text_source.h"

namespace tessaron::json {
namespace {

using Kind = Type::Kind;

// Size of the set in which `read_keyed` notes the fields it has met. Flattened fields count too,
// and an index past the end makes `std::bitset` throw.
constexpr std::size_t max_fields = 128;

/// A parsed value, offered the way `TextSource` offers text.
class ValueSource {
 public:
  using Mark = const Value*;

  // Keeps only a pointer, so the value has to outlive the source.
  explicit ValueSource(const Value& value) : next_(&value) {}

  Read<Ahead> peek() const {
    switch (next_->kind()) {
      case Value::Kind::Null: return Ahead::Null;
      case Value::Kind::String: return Ahead::String;
      case Value::Kind::Array: return Ahead::Array;
      case Value::Kind::Object: return Ahead::Object;
      default: return Ahead::Scalar;
    }
  }

  Read<Value> take_value() const { return *next_; }
  // Nothing to do, because the loops below set `next_` afresh before every visit.
  Read<> skip_value() const { return {}; }

  // Dereferences without a test: the caller must have seen `Ahead::String`. The two loops below
  // rely on `peek` in the same way.
  Read<> take_string(std::string& text) const {
    text = *next_->string();
    return {};
  }

  // Leaves `next_` at the last place visited, not back at the array. Whoever needs the container
  // again has to take a mark first.
  Read<> each_element(FunctionRef<Read<>()> visit) {
    for (const Value& element : *next_->array()) {
      next_ = &element;
      TRY(visit());
    }
    return {};
  }

  Read<> each_member(FunctionRef<Read<>(const std::string&)> visit) {
    for (const auto& [key, member] : *next_->object()) {
      next_ = &member;
      TRY(visit(key));
    }
    return {};
  }

  Mark mark() const { return next_; }
  void rewind(Mark mark) { next_ = mark; }

  std::unexpected<ReadError> fail(std::string message) const {
    return std::unexpected(ReadError{.message = std::move(message)});
  }
  // A parsed value has no positions, so this is the same as `fail`; it exists because the reader
  // calls it on either source.
  std::unexpected<ReadError> fail_at_key(std::string message) const { return fail(std::move(message)); }

 private:
  const Value* next_;
};

bool is_shown_as_code(utf8proc_int32_t code) {
  switch (utf8proc_category(code)) {
    case UTF8PROC_CATEGORY_CC:
    case UTF8PROC_CATEGORY_CF:
    case UTF8PROC_CATEGORY_CS:
    case UTF8PROC_CATEGORY_CO:
    case UTF8PROC_CATEGORY_CN:
    case UTF8PROC_CATEGORY_ZL:
    case UTF8PROC_CATEGORY_ZP: return true;
    case UTF8PROC_CATEGORY_ZS: return code != ' ';
    default: break;
  }
  // A mark that only joins the character before it; skin tones extend a cluster but stand on their own.
  const bool is_modifier = code >= 0x1F3FB && code <= 0x1F3FF;
  return utf8proc_get_property(code)->boundclass == UTF8PROC_BOUNDCLASS_EXTEND && !is_modifier;
}

/// A string in double quotes, as error texts show it: what does not print, or would join the quote or
/// the character before it, is written as its code, so that the text says exactly what was sent.
std::string shown_string(std::string_view text) {
  std::string shown = "\"";
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  for (std::size_t offset = 0; offset < text.size();) {
    utf8proc_int32_t code = 0;
    // Answers how many bytes the character took, or a negative number if they are not UTF-8.
    const auto size =
        utf8proc_iterate(bytes + offset, static_cast<utf8proc_ssize_t>(text.size() - offset), &code);
    if (size <= 0) {  // A parsed string is UTF-8; this only keeps a broken one from stopping the loop.
      shown += fmt::format("\\x{{{:02x}}}", bytes[offset++]);
      continue;
    }
    switch (code) {
      case '"': shown += "\\\""; break;
      case '\\': shown += "\\\\"; break;
      case 0: shown += "\\0"; break;
      case '\t': shown += "\\t"; break;
      case '\r': shown += "\\r"; break;
      case '\n': shown += "\\n"; break;
      default:
        if (is_shown_as_code(code)) {
          shown += fmt::format("\\u{{{:x}}}", code);
        } else {
          shown.append(text.substr(offset, static_cast<std::size_t>(size)));
        }
    }
    offset += static_cast<std::size_t>(size);
  }
  return shown + '"';
}

/// A scalar as error texts show it.
std::string shown(const Value& value) {
  switch (value.kind()) {
    case Value::Kind::Null: return "null";
    case Value::Kind::Boolean: return fmt::format("boolean `{}`", value.dump());
    case Value::Kind::Real: return fmt::format("floating point `{}`", value.dump());
    case Value::Kind::String: return "string " + shown_string(*value.string());
    // Both signed and unsigned whole numbers end here. Arrays and objects do not arrive, since
    // `take_scalar` has refused them before.
    default: return fmt::format("integer `{}`", value.dump());
  }
}

/// "unknown field `x`, expected `a` or `b`", and the same for variants.
std::string unknown(std::string_view noun, std::string_view name,
                    const std::vector<std::string_view>& known) {
  if (known.empty()) return fmt::format("unknown {0} `{1}`, there are no {0}s", noun, name);
  std::vector<std::string> quoted;
  for (const auto candidate : known) quoted.push_back(fmt::format("`{}`", candidate));
  // One name gives "`a`", two give "`a` or `b`", three give "one of `a`, `b`, `c`".
  const auto expected = known.size() > 2 ? "one of " + join(quoted, ", ") : join(quoted, " or ");
  return fmt::format("unknown {} `{}`, expected {}", noun, name, expected);
}

std::vector<std::string_view> keys_of(const Type& type) {
  std::vector<std::string_view> keys;
  for (const Field& field : type.fields) keys.push_back(field.key);
  return keys;
}

// Finds a record's field by key or alias, or a union's alternative by tag. The pointer leads into
// `type.fields`, and callers subtract to get the index.
const Field* find_field(const Type& type, std::string_view key) {
  const auto found = std::ranges::find_if(type.fields, [&](const Field& field) {
    // An empty alias means none; without this test the key "" would match any field that has no
    // alias.
    return field.key == key || (!field.alias.empty() && field.alias == key);
  });
  return found == type.fields.end() ? nullptr : &*found;
}

// The rule for the end of an array form. Unlike in an object, being optional is not enough here:
// the field needs `OptionalTail` as well, or a default.
bool may_be_left_off(const Field& field) {
  return field.has(Defaulted) || (field.has(OptionalTail) && field.type().kind == Kind::Optional);
}

std::string array_form_of(const Type& type) {
  const auto count = type.fields.size();
  if (type.kind == Kind::Tuple) return fmt::format("a tuple of size {}", count);
  return fmt::format("struct {} with {} element{}", type.name, count, count == 1 ? "" : "s");
}

/// Fills a value of any described type from a source.
template <class Source>
class Reader {
 public:
  explicit Reader(Source& source) : source_(source) {}

  /// `lenient_entries`: the value is read as a field with that option reads it.
  Read<> read(const Type& type, void* target, bool lenient_entries = false) {
    // Only looks, so that a value of the wrong kind is still there for `mismatch` to take and
    // show.
    const Ahead ahead = TRY(source_.peek());
    switch (type.kind) {
      case Kind::Unit: return ahead == Ahead::Null ? source_.skip_value() : mismatch("unit");
      case Kind::Boolean: return read_boolean(*static_cast<bool*>(target));
      case Kind::Integer: return read_integer(type, target);
      case Kind::Real: return read_real(*static_cast<double*>(target));
      case Kind::String:
        return ahead == Ahead::String ? source_.take_string(*static_cast<std::string*>(target))
                                      : mismatch("a string");
      case Kind::Any: *static_cast<Value*>(target) = TRY(source_.take_value()); return {};
      case Kind::Optional: return read_optional(type, target, ahead, lenient_entries);
      case Kind::List:
        return ahead == Ahead::Array ? read_list(type, target, lenient_entries) : mismatch("a sequence");
      case Kind::Map: return ahead == Ahead::Object ? read_map(type, target) : mismatch("a map");
      case Kind::Tuple:
        return ahead == Ahead::Array ? read_positional(type, target) : mismatch(array_form_of(type));
      case Kind::Record:
        // A type with a read shape is never filled field by field from here, but converted from
        // that shape.
        return type.read_shape ? read_through_shape(type, target) : read_record(type, target);
      case Kind::Enum: return read_enum(type, target, ahead);
      case Kind::Union:
        return type.tag_key.empty() ? read_untagged(type, target, ahead) : read_tagged(type, target, ahead);
    }
    std::unreachable();
  }

 private:
  // Chooses at compile time between two ways of reporting. `malformed` and `single_entry` are used
  // on text only, while a mark can be followed to its container only in a parsed value.
  static constexpr bool from_text = std::is_same_v<Source, TextSource>;

  std::unexpected<ReadError> invalid(std::string_view what, std::string_view found,
                                     std::string_view expected) {
    return source_.fail(fmt::format("invalid {}: {}, expected {}", what, found, expected));
  }

  /// Takes the next value, which has to be no array and no object.
  Read<Value> take_scalar(std::string_view expected) {
    const Ahead ahead = TRY(source_.peek());
    if (ahead == Ahead::Array) return invalid("type", "sequence", expected);
    if (ahead == Ahead::Object) return invalid("type", "map", expected);
    return source_.take_value();
  }

  /// The error for a next value of the wrong kind.
  Read<> mismatch(std::string_view expected) {
    // Always ends in an error. An array or object already fails inside `take_scalar`; a scalar is
    // taken so that it can be shown: 5 in place of a string gives "invalid type: integer `5`,
    // expected a string".
    const Value found = TRY(take_scalar(expected));
    return invalid("type", shown(found), expected);
  }

  Read<> read_boolean(bool& target) {
    const Value value = TRY(take_scalar("a boolean"));
    if (!value.boolean()) return invalid("type", shown(value), "a boolean");
    target = *value.boolean();
    return {};
  }

  // A number with an unsigned form is held against `max` alone, any other against `min` alone. For
  // a u8, 300 exceeds 255 and -1 is below 0, so both are an "invalid value"; a number with neither
  // form is an "invalid type".
  Read<> read_integer(const Type& type, void* target) {
    const Value value = TRY(take_scalar(type.name));
    const auto magnitude = value.unsigned_integer();
    if (!magnitude && !value.integer()) return invalid("type", shown(value), type.name);
    if (magnitude ? *magnitude > type.max : *value.integer() < type.min)
      return invalid("value", shown(value), type.name);
    type.store(target, magnitude ? static_cast<i64>(*magnitude) : *value.integer());
    return {};
  }

  Read<> read_real(double& target) {
    const Value value = TRY(take_scalar("f64"));
    if (!value.number()) return invalid("type", shown(value), "f64");
    target = *value.number();
    return {};
  }

  Read<> read_optional(const Type& type, void* target, Ahead ahead, bool lenient_entries) {
    const Type& inner = type.element();
    // An optional inside an optional receives the null itself. The outer one is then present and
    // the inner one empty, which tells a null apart from a key that was not there.
    if (ahead != Ahead::Null || inner.kind == Kind::Optional) {
      return read(inner, type.emplace(target, 0), lenient_entries);
    }
    type.clear(target);
    return source_.skip_value();
  }

  /// Whether an entry could be the element at all: a record is an object or its array form.
  static bool is_no_record(const Type& element, Ahead ahead) {
    // A record read through a shape is left out, because that shape may be something other than an
    // object or array.
    const bool plain_record = element.kind == Kind::Record && !element.read_shape;
    return plain_record && ahead != Ahead::Object && ahead != Ahead::Array;
  }

  Read<> read_list(const Type& type, void* target, bool lenient_entries) {
    // The target may already hold default elements, and reading would otherwise append to them.
    type.clear(target);
    const Type& element = type.element();
    return source_.each_element([&]() -> Read<> {
      // With lenient entries, the 1 in `[1, {"id": 2}]` is dropped and the object read. An entry
      // that is an object but does not fit still fails the whole list.
      if (lenient_entries && is_no_record(element, TRY(source_.peek()))) return source_.skip_value();
      return read(element, type.emplace(target, 0));
    });
  }

  Read<> read_map(const Type& type, void* target) {
    // Entries from a default value must not mix with those read. A key repeated in the source
    // starts again from a fresh value, since `insert` resets it.
    type.clear(target);
    return source_.each_member(
        [&](const std::string& key) { return read(type.element(), type.insert(target, key)); });
  }

  /// Inside a tagged union, `tag_key` (or the first element) is the tag and no field.
  Read<> read_record(const Type& type, void* target, std::string_view tag_key = {}) {
    const Ahead ahead = TRY(source_.peek());
    if (ahead == Ahead::Object) return read_keyed(type, target, tag_key);
    // Inside a tagged union the first element is the tag, so the fields start at the second.
    if (ahead == Ahead::Array) return read_positional(type, target, !tag_key.empty());
    return mismatch(fmt::format("struct {}", type.name));
  }

  Read<> read_field(const Field& field, void* record) {
    const Type& type = field.type();
    const bool lenient_entries = field.has(LenientEntries);
    // `Lenient` has an effect on optionals only, as they have an empty state to fall back to.
    if (!field.has(Lenient) || type.kind != Kind::Optional) {
      return read(type, field.in(record), lenient_entries);
    }
    const auto start = source_.mark();
    if (read(type, field.in(record), lenient_entries)) return {};
    // The failed attempt may have stopped anywhere within the value and left the optional half
    // filled. Going back, clearing it and skipping the value whole puts source and target in a
    // known state. If even skipping fails, that error is passed on.
    source_.rewind(start);
    type.clear(field.in(record));
    return source_.skip_value();
  }

  Read<> read_keyed(const Type& type, void* target, std::string_view tag_key) {
    std::bitset<max_fields> seen;
    TRY(source_.each_member([&](const std::string& key) -> Read<> {
      const Field* field = find_field(type, key);
      if (!field) {
        // A strict record refuses unknown keys, but the tag of the union around it is no mistake
        // and is skipped.
        const bool refused = (type.flags & Strict) && (tag_key.empty() || key != tag_key);
        return refused ? source_.fail_at_key(unknown("field", key, keys_of(type))) : source_.skip_value();
      }
      const auto index = static_cast<std::size_t>(field - type.fields.data());
      // Key and alias lead to the same index, so giving both counts as a duplicate. The error
      // names the key, even if the alias was repeated.
      if (seen.test(index)) return source_.fail_at_key(fmt::format("duplicate field `{}`", field->key));
      seen.set(index);
      return read_field(*field, target);
    }));
    // Reports the first required field, in declared order, that was not met. A field that may be
    // missing keeps what the target held before.
    for (std::size_t index = 0; const Field& field : type.fields) {
      // The increment stands in the first operand, so that it happens for every field, whatever
      // the rest of the condition does.
      if (!seen.test(index++) && !field.may_be_missing()) return missing(field.key);
    }
    return {};
  }

  Read<> read_positional(const Type& type, void* target, bool skip_tag = false) {
    [[maybe_unused]] const auto array = source_.mark();
    std::size_t count = 0;
    TRY(source_.each_element([&]() -> Read<> {
      // The exchange turns the flag off at once, so only the first element is skipped and `count`
      // still starts at field 0.
      if (std::exchange(skip_tag, false)) return source_.skip_value();
      if (count < type.fields.size()) return read_field(type.fields[count++], target);
      // On text, the first surplus element ends the reading, as the full length is not known yet.
      // A parsed array can state its whole size, which includes a skipped tag.
      if constexpr (from_text) {
        return source_.malformed("trailing characters");
      } else {
        return invalid_length(array->array()->size(), "fewer elements in array");
      }
    }));
    // The array ended early, so every remaining field has to be one that may be left off. Two
    // elements for a record of three required fields give "invalid length 2, expected struct X
    // with 3 elements".
    for (; count < type.fields.size(); ++count) {
      if (!may_be_left_off(type.fields[count])) return invalid_length(count, array_form_of(type));
    }
    return {};
  }

  Read<> read_through_shape(const Type& type, void* target) {
    // Kept outside the callback, which can only answer yes or no. If the shape could not be read,
    // `converted` is still a success and this holds the error; if the conversion refused, its
    // message is reported instead.
    Read<> shape_read;
    const auto converted = type.read_through(target, [&](void* shape) {
      shape_read = read(type.read_shape(), shape);
      return shape_read.has_value();
    });
    return converted ? shape_read : source_.fail(converted.error().message);
  }

  /// "name", or {"name": null}.
  Read<> read_enum(const Type& type, void* target, Ahead ahead) {
    const auto select = [&](const std::string& name) -> Read<> {
      const auto found = std::ranges::find(type.wire_names, name);
      if (found == type.wire_names.end()) return source_.fail(unknown("variant", name, type.wire_names));
      // The position among the wire names is the value stored.
      type.store(target, found - type.wire_names.begin());
      return {};
    };
    if (ahead == Ahead::String) {
      std::string name;
      TRY(source_.take_string(name));
      return select(name);
    }

    // Passing no target is fine, because reading a unit never touches it.
    const auto content = [&] { return read(type_of<std::monostate>(), nullptr); };
    if constexpr (from_text) {
      if (ahead != Ahead::Object) return source_.malformed("expected value");
      return source_.single_entry(select, content);
    } else {
      if (ahead != Ahead::Object) return mismatch("string or map");
      // Checked before the loop, so that the visitor below runs exactly once.
      if (source_.mark()->object()->size() != 1) return invalid("value", "map", "map with a single key");
      return source_.each_member([&](const std::string& name) -> Read<> {
        TRY(select(name));
        return content();
      });
    }
  }

  // Tries the alternatives in declared order and keeps the first that reads, so one that accepts
  // more has to stand after a narrower one. Each `emplace` throws away what a failed attempt left.
  Read<> read_untagged(const Type& type, void* target, Ahead ahead) {
    const auto start = source_.mark();
    for (std::size_t index = 0; index < type.fields.size(); ++index) {
      const Type& alternative = type.fields[index].type();
      // Here a record is tried only for an object; its array form is not considered.
      if (alternative.kind == Kind::Record && ahead != Ahead::Object) continue;
      if (read(alternative, type.emplace(target, index))) return {};
      source_.rewind(start);
    }
    // If the value cannot even be skipped, that error is reported instead of the general one
    // below.
    TRY(source_.skip_value());
    return source_.fail(fmt::format("data did not match any variant of untagged enum {}", type.name));
  }

  /// The tag may stand anywhere among the keys, so one pass finds it and a second reads the rest.
  Read<> read_tagged(const Type& type, void* target, Ahead ahead) {
    if (ahead != Ahead::Object && ahead != Ahead::Array) {
      return mismatch(fmt::format("{} tagged enum {}", type.content_key.empty() ? "internally" : "adjacently",
                                  type.name));
    }
    const auto start = source_.mark();
    const Field* alternative = nullptr;
    // In `{"radius": 3, "type": "circle"}` with the tag key "type", this pass skips the radius and
    // selects "circle"; the second pass reads the radius. In an array the tag is element 0.
    const bool has_tag = TRY(visit_one(type.tag_key, 0, [&]() -> Read<> {
      if (TRY(source_.peek()) != Ahead::String) return mismatch("variant identifier");
      std::string tag;
      TRY(source_.take_string(tag));
      alternative = find_field(type, tag);
      return alternative ? Read<>() : source_.fail(unknown("variant", tag, keys_of(type)));
    }));
    if (!has_tag) return missing(type.tag_key);

    const Type& content_type = alternative->type();
    // The alternative's place in `fields` is also its index in the variant, as `make_union` added
    // them in that order.
    void* content = type.emplace(target, static_cast<std::size_t>(alternative - type.fields.data()));
    // Has to return before the rewind: the first pass has taken the whole value, and a unit has
    // nothing more to read from it.
    if (content_type.kind == Kind::Unit) return {};
    source_.rewind(start);
    // Without a content key the fields stand beside the tag, so the record is told which key to
    // leave alone.
    if (type.content_key.empty()) return read_record(content_type, content, type.tag_key);
    const bool has_content = TRY(visit_one(type.content_key, 1, [&] { return read(content_type, content); }));
    return has_content ? Read<>() : missing(type.content_key);
  }

  /// Takes an object or array, visiting only the member `key` or the element `position`. Tells if it was
  /// there.
  Read<bool> visit_one(std::string_view key, std::size_t position, FunctionRef<Read<>()> visit) {
    if (TRY(source_.peek()) == Ahead::Array) {
      std::size_t count = 0;
      TRY(source_.each_element([&] { return count++ == position ? visit() : source_.skip_value(); }));
      // `count` is now the array's length. One element with `position` 1 gives 1 > 1, so it was
      // not there.
      return count > position;
    }
    bool found = false;
    TRY(source_.each_member([&](const std::string& member) -> Read<> {
      if (member != key) return source_.skip_value();
      // Sets `found` and tells its former state in one step, so a second occurrence is refused
      // before it is visited.
      if (std::exchange(found, true)) return source_.fail_at_key(fmt::format("duplicate field `{}`", key));
      return visit();
    }));
    return found;
  }

  Read<> missing(std::string_view key) { return source_.fail(fmt::format("missing field `{}`", key)); }

  Read<> invalid_length(std::size_t length, std::string_view expected) {
    return source_.fail(fmt::format("invalid length {}, expected {}", length, expected));
  }

  Source& source_;
};

}  // namespace

Read<> read_text(const Type& type, void* target, std::string_view text, unsigned flags) {
  TextSource source(text, (flags & UniqueKeys) != 0);
  TRY(Reader(source).read(type, target, (flags & LenientEntries) != 0));
  // Reading stops at the end of the value; this decides about whatever text follows it.
  return source.finish();
}

Read<std::vector<std::optional<std::size_t>>> find_members(std::string_view text,
                                                           std::span<const std::string_view> keys) {
  std::vector<std::optional<std::size_t>> offsets(keys.size());
  TextSource source(text);
  if (TRY(source.peek()) != Ahead::Object) {
    // Text that is no object is still read to its end, so that broken JSON is an error and not
    // merely an object without the keys.
    TRY(source.skip_value());
    TRY(source.finish());
    return offsets;
  }
  TRY(source.each_member([&](const std::string& key) -> Read<> {
    const auto found = std::ranges::find(keys, key);
    if (found == keys.end()) return source.skip_value();
    auto& offset = offsets[static_cast<std::size_t>(found - keys.begin())];
    if (offset) return source.fail_at_key(fmt::format("duplicate field `{}`", key));
    // Taken before the value is passed over, so it marks the value's beginning.
    offset = source.mark().offset;
    // Its reader checks it.
    return source.pass_over_value();
  }));
  TRY(source.finish());
  return offsets;
}

Read<> read_text_at(const Type& type, void* target, std::string_view text, std::size_t offset,
                    unsigned flags) {
  TextSource source(text, (flags & UniqueKeys) != 0);
  // The value stands inside an object already, so the depth starts at 1, as if the reader had come
  // through that object.
  source.rewind({.offset = offset, .depth = 1});
  // Does not call `finish`, as `read_text` does, because the rest of the surrounding object
  // follows the value.
  return Reader(source).read(type, target, (flags & LenientEntries) != 0);
}

Read<> read_value(const Type& type, void* target, const Value& value) {
  ValueSource source(value);
  return Reader(source).read(type, target);
}

Read<Value> parse(std::string_view text) {
  return from_text<Value>(text);
}

}  // namespace tessaron::json
