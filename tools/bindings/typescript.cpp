/*
 * Writes JSON type descriptions as TypeScript in two stages. `sent` and `received` first run
 * `collect`, which names each record, enumeration and union that the type reaches, then return an
 * expression that uses those names. `declarations` later spells the named types out. It belongs
 * after the last `sent`, `received` and `tag_by`, because only there is it decided whether a field
 * gets a `?` or a record becomes a tagged union. Types are known by their address, so each
 * `json::Type` has to outlive this object.
 */
#include "typescript.h"

#include <algorithm>
#include <stdexcept>

#include "base/text.h"
#include "json/json.h"

namespace tessaron::bindings {
namespace {

using Kind = json::Type::Kind;

bool is_named(const json::Type& type) {
  return type.kind == Kind::Record || type.kind == Kind::Enum || type.kind == Kind::Union;
}

// Leaves a key bare only if it consists of letters, digits and underscores and starts with no
// digit: `api_port` stays as it is, `content-type` and `2nd` are quoted. The lambda takes
// `unsigned char` because `std::isalnum` is undefined for negative characters.
std::string property_name(std::string_view key) {
  const bool is_plain = std::ranges::all_of(key, [](unsigned char c) { return std::isalnum(c) || c == '_'; });
  return is_plain && !std::isdigit(key.front()) ? std::string(key) : json::quote(key);
}

// Field types are compared by address, so fields whose types merely look alike count as different.
// Enumerations and unions never match.
bool same_shape(const json::Type& one, const json::Type& other) {
  return one.kind == Kind::Record && other.kind == Kind::Record && one.doc == other.doc &&
         one.flags == other.flags &&
         std::ranges::equal(one.fields, other.fields, [](const json::Field& a, const json::Field& b) {
           return a.key == b.key && a.doc == b.doc && a.flags == b.flags && &a.type() == &b.type();
         });
}

}  // namespace

std::string doc_comment(std::string_view doc, std::string_view indent) {
  // A comment terminator inside the text gets a backslash between its two characters, or the rest
  // of the text would be read as code.
  return doc.empty() ? "" : fmt::format("{}/** {} */\n", indent, replace_all(doc, "*/", "*\\/"));
}

std::string TypeScript::sent(const json::Type& type) {
  collect(type, false);
  return expression(type);
}

std::string TypeScript::received(const json::Type& type) {
  collect(type, true);
  return expression(type);
}

std::string TypeScript::declarations() {
  std::string text;
  for (const auto& [name, type] : types_by_name_)
    text += doc_comment(type->doc) + declaration(name, *type) + "\n";
  return text;
}

void TypeScript::collect(const json::Type& type, bool is_received) {
  if (is_named(type)) {
    const bool is_new = !names_.contains(&type);
    // A type first met as sent is walked again when it turns up as received, so that the types
    // below it are marked too. Otherwise a known type ends the walk, which also stops types that
    // contain themselves.
    const bool is_newly_received = is_received && received_.insert(&type).second;
    if (!is_new && !is_newly_received) return;
    if (is_new) {
      // Records of different namespaces may share a name; a module's exports may not. The instances of a
      // template that name themselves alike and hold the same fields are one type to TypeScript.
      std::string name(type.name);
      for (auto taken = types_by_name_.find(name);
           taken != types_by_name_.end() && !same_shape(*taken->second, type);
           taken = types_by_name_.find(name))
        name += '_';
      // `emplace` keeps the first of several types with one name and shape, and that one is
      // declared; later ones only share its name.
      types_by_name_.emplace(name, &type);
      names_[&type] = name;
    }
  }
  if (type.element) collect(type.element(), is_received);
  for (const auto& field : type.fields) collect(field.type(), is_received);
}

std::string TypeScript::expression(const json::Type& type) const {
  switch (type.kind) {
    case Kind::Unit: return "null";
    case Kind::Boolean: return "boolean";
    case Kind::Integer:
    case Kind::Real: return "number";
    case Kind::String: return "string";
    case Kind::Any: return "unknown";
    case Kind::Optional: {
      const auto inner = expression(type.element());
      return inner.ends_with("| null") ? inner : inner + " | null";
    }
    case Kind::List: {
      const auto element = expression(type.element());
      // `[]` binds tighter than `|`: without parentheses, `string | null[]` would be a string or
      // an array of nulls.
      return type.element().kind == Kind::Optional ? "(" + element + ")[]" : element + "[]";
    }
    case Kind::Map: return fmt::format("{{ [key: string]: {} }}", expression(type.element()));
    case Kind::Tuple: {
      std::vector<std::string> elements;
      for (const auto& element : type.fields) elements.push_back(expression(element.type()));
      return "[" + join(elements, ", ") + "]";
    }
    case Kind::Record:
    case Kind::Enum:
    case Kind::Union: return names_.at(&type);
  }
  std::unreachable();
}

std::string TypeScript::record_body(const json::Type& record, std::string_view indent) const {
  if (record.fields.empty()) return "{ [key: string]: unknown }";

  const auto tagged = tagged_.find(&record);
  const auto field_indent = std::string(indent) + "  ";
  std::string body = "{\n";
  for (const auto& field : record.fields) {
    // A record that is both sent and received follows the rule for received ones.
    const bool is_optional = received_.contains(&record) ? field.may_be_omitted() : field.may_be_missing();
    auto type = expression(field.type());
    if (tagged != tagged_.end() && field.key == tagged->second.tag_key) type = "Type";
    if (tagged != tagged_.end() && field.key == tagged->second.content_key) {
      type = fmt::format("{}[Type]", tagged->second.map);
    }
    body += doc_comment(field.doc, field_indent);
    body +=
        fmt::format("{}{}{}: {};\n", field_indent, property_name(field.key), is_optional ? "?" : "", type);
  }
  return body + std::string(indent) + "}";
}

std::string TypeScript::tagged_record(const json::Type& record) const {
  const auto map = tagged_.at(&record).map;
  // With tag key `name`, content key `payload` and map `Events`, the mapped type holds `{ name:
  // Type; payload: Events[Type]; }` for each key, and the closing `[keyof Events]` turns these
  // into a union.
  return fmt::format("{{\n  [Type in keyof {0}]: {1};\n}}[keyof {0}]", map, record_body(record, "  "));
}

void TypeScript::tag_by(const json::Type& record, std::string_view tag_key, std::string_view content_key,
                        std::string_view map) {
  const auto has = [&](std::string_view key) {
    return std::ranges::any_of(record.fields, [&](const json::Field& field) { return field.key == key; });
  };
  // Checked here because `record_body` would silently pass over a key that matches no field.
  if (record.kind != Kind::Record || !has(tag_key) || !has(content_key)) {
    throw std::logic_error(
        fmt::format("{} has no fields {} and {} to tag it by", record.name, tag_key, content_key));
  }
  tagged_[&record] = {std::string(tag_key), std::string(content_key), std::string(map)};
}

// For an alternative `on` of type `A` and tag key `kind`: a unit type gives `{ kind: "on" }`, no
// content key gives `({ kind: "on" } & A)`, and content key `value` gives `{ kind: "on"; value: A
// }`. Without a tag key it is just `A`.
std::string TypeScript::union_case(const json::Type& type, const json::Field& alternative) const {
  const auto content = expression(alternative.type());
  if (type.tag_key.empty()) return content;

  const auto tag = fmt::format("{}: {}", property_name(type.tag_key), json::quote(alternative.key));
  if (alternative.type().kind == Kind::Unit) return fmt::format("{{ {} }}", tag);
  if (type.content_key.empty()) return fmt::format("({{ {} }} & {})", tag, content);
  return fmt::format("{{ {}; {}: {} }}", tag, property_name(type.content_key), content);
}

std::string TypeScript::union_cases(const json::Type& type) const {
  std::string cases;
  for (std::size_t index = 0; index < type.wire_names.size(); ++index) {
    const auto doc = index < type.wire_docs.size() ? doc_comment(type.wire_docs[index], "  ") : "";
    cases += "\n" + doc + "  | " + json::quote(type.wire_names[index]);
  }
  for (const auto& alternative : type.fields) {
    cases += "\n" + doc_comment(alternative.doc, "  ") + "  | " + union_case(type, alternative);
  }
  return cases;
}

std::string TypeScript::declaration(const std::string& name, const json::Type& type) const {
  if (tagged_.contains(&type)) return fmt::format("export type {} = {};\n", name, tagged_record(type));
  // No space follows `=` in the format, since union cases begin with a line break and a record
  // brings its own space.
  return fmt::format("export type {} ={};\n", name,
                     type.kind == Kind::Record ? " " + record_body(type) : union_cases(type));
}

}  // namespace tessaron::bindings
