/*
 * Does the part of building type tables that needs no templates: it turns options and member
 * addresses into fields, settles their keys, merges flattened groups and attaches documentation.
 * `make_field` comes first and leaves the key empty unless one was given; `make_record` fills it
 * in, since that depends on the record's own flags. Contradictions in a declaration throw while
 * the table is being built.
 */
#include <algorithm>
#include <bit>
#include <stdexcept>

#include "base/text.h"
#include "json/record.h"

namespace tessaron::json {

// Applies to records given as objects. An optional needs no flag here, whereas the array form has
// a stricter rule in the reader.
bool Field::may_be_missing() const {
  return has(Defaulted) || type().kind == Type::Kind::Optional;
}

// An optional can be left out under either flag. Other kinds need `OmitEmpty` and a notion of
// being empty, so a number is written even with that flag.
bool Field::may_be_omitted() const {
  using enum Type::Kind;
  const auto kind = type().kind;
  if (kind == Optional) return has(OmitAbsent) || has(OmitEmpty);
  return has(OmitEmpty) && (kind == List || kind == Map || kind == String || kind == Boolean);
}

// Flags add up, while a later text of the same kind replaces an earlier one. `Computed` sets both
// a column and a flag.
Options::Options(std::initializer_list<Option> options) {
  for (const Option& option : options) {
    switch (option.kind) {
      case Option::Kind::Flags: flags |= option.flags; break;
      case Option::Kind::Doc: doc = option.text; break;
      case Option::Kind::Name: name = option.text; break;
      case Option::Kind::Key: key = option.text; break;
      case Option::Kind::Alias: alias = option.text; break;
      case Option::Kind::Column: column = option.text; break;
      case Option::Kind::Computed:
        column = option.text;
        flags |= Computed;
        break;
    }
  }
}

// `member` has to lie inside `record`. Only the distance between them is kept, so a member 16
// bytes in gets offset 16 and the sample record may go afterwards.
Field make_field(TypeRef type, const void* record, const void* member, const Options& options) {
  auto name = options.name;
  // A field named after a keyword, such as `default_`.
  if (name.ends_with('_')) name.remove_suffix(1);
  return {
      .type = type,
      .name = name,
      .key = std::string(options.key),
      .alias = options.alias,
      .doc = options.doc,
      .column = options.column,
      .offset = static_cast<std::size_t>(static_cast<const char*>(member) - static_cast<const char*>(record)),
      .flags = options.flags};
}

namespace detail {

Type make_record(const Options& options, std::initializer_list<Field> fields) {
  Type type{.kind = Type::Kind::Record, .name = options.name, .doc = options.doc, .flags = options.flags};
  const auto derived_key = [](const Field& field) {
    return field.has(SnakeKeys) ? std::string(field.name) : camel_case(field.name);
  };
  for (Field field : fields) {
    // Has to come before any key is derived, so that `SnakeKeys` on the record reaches its fields.
    field.flags |= options.flags;
    if (!field.has(Flatten)) {
      if (field.key.empty()) field.key = derived_key(field);
      type.fields.push_back(std::move(field));
      continue;
    }
    const Type& group = field.type();
    // The group's fields are read straight into the outer record, which leaves no place for a
    // conversion through another shape.
    if (group.kind != Type::Kind::Record || group.read_through)
      throw std::logic_error(fmt::format("{}.{} is flattened but holds no record that reads as itself",
                                         options.name, field.name));
    for (Field inner : group.fields) {
      // Judged with the group's own flags, before the outer ones are added. A key given explicitly
      // stays, while a derived one follows the outer record: `tax_rate`, keyed "taxRate" in its
      // group, becomes "tax_rate" under an outer `SnakeKeys`.
      const bool spelled_by_group = inner.key != derived_key(inner);
      // Makes the offset count from the outer record: a group at 32 with a member at 8 gives 40.
      inner.offset += field.offset;
      // `Flatten` is held back because it describes the group, not the fields that came out of it.
      inner.flags |= field.flags & ~unsigned{Flatten};
      if (!spelled_by_group) inner.key = derived_key(inner);
      type.fields.push_back(std::move(inner));
    }
    // A merged group can bring in a key that is already taken, so each key gathered so far is
    // compared with those after it.
    for (auto at = type.fields.begin(); at != type.fields.end(); ++at) {
      if (std::ranges::find(std::next(at), type.fields.end(), at->key, &Field::key) != type.fields.end())
        throw std::logic_error(fmt::format("{} has the key {} twice", options.name, at->key));
    }
  }
  return type;
}

Type make_tuple(std::initializer_list<Field> elements) {
  return {.kind = Type::Kind::Tuple, .fields = elements};
}

Type make_union(const UnionOptions& options, std::initializer_list<TypeRef> alternatives) {
  Type type{.kind = Type::Kind::Union,
            .name = options.name,
            .tag_key = options.tag_key,
            .content_key = options.content_key};
  for (const TypeRef alternative : alternatives) {
    // The number of fields so far is the index of this alternative, which keeps tags, fields and
    // the variant in the same order. Fewer tags than alternatives makes `at` throw.
    const auto tag = options.tag_key.empty() ? "" : options.tags.at(type.fields.size());
    type.fields.push_back({.type = alternative, .key = std::string(tag)});
  }
  return type;
}

// Looks for each name among the enum's wire names first, then among the field keys, which for a
// tagged union are its tags. Names and fields therefore have to be filled in before this runs.
Type& document_values(Type& type, std::span<const std::pair<std::string_view, std::string_view>> docs) {
  if (type.kind == Type::Kind::Enum) type.wire_docs.resize(type.wire_names.size());
  for (const auto& [name, doc] : docs) {
    if (const auto found = std::ranges::find(type.wire_names, name); found != type.wire_names.end()) {
      type.wire_docs[static_cast<std::size_t>(found - type.wire_names.begin())] = doc;
    } else if (const auto field = std::ranges::find(type.fields, name, &Field::key);
               field != type.fields.end()) {
      field->doc = doc;
    } else {
      throw std::logic_error(fmt::format("{} has no value {} to document", type.name, name));
    }
  }
  return type;
}

std::string_view integer_name(bool is_signed, std::size_t bytes) {
  static constexpr std::string_view names[2][4] = {{"u8", "u16", "u32", "u64"}, {"i8", "i16", "i32", "i64"}};
  // `bytes` has to be 1, 2, 4 or 8, whose trailing zero bits give the column: 4 is binary 100, so
  // column 2, "u32" or "i32".
  return names[is_signed][std::countr_zero(bytes)];
}

}  // namespace detail

// These match the `extern template` lines in describe.h. A type declared there but not
// instantiated here would fail to link where it is used.
template const Type& type_of<bool>();
template const Type& type_of<i32>();
template const Type& type_of<i64>();
template const Type& type_of<u32>();
template const Type& type_of<double>();
template const Type& type_of<std::string>();
template const Type& type_of<Value>();
template const Type& type_of<std::optional<bool>>();
template const Type& type_of<std::optional<i64>>();
template const Type& type_of<std::optional<std::string>>();
template const Type& type_of<std::vector<std::string>>();

}  // namespace tessaron::json
