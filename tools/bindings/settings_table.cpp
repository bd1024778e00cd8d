// The venue settings' table in the bindings module, from the declarations of `config/venue_settings.h`.

#include "settings_table.h"

#include <set>

#include "base/text.h"
#include "config/venue_settings.h"
#include "json/json.h"

namespace tessaron::bindings {
namespace {

using Kind = json::Type::Kind;

/// Past this, a JSON number is no longer exact in the front end.
constexpr i64 safe_integer = (i64{1} << 53) - 1;

std::string js_string(std::string_view text) {
  return json::quote(text);
}

/// The shapes that a document's shape refers to by name, written once each.
class Shapes {
 public:
  std::string of(const json::Type& type) {
    switch (type.kind) {
      case Kind::Unit: return R"({ kind: "null" })";
      case Kind::Boolean: return R"({ kind: "boolean" })";
      case Kind::Integer: return integer(type);
      case Kind::Real: return R"({ kind: "number" })";
      case Kind::String: return R"({ kind: "string" })";
      case Kind::Any: return R"({ kind: "any" })";
      case Kind::Optional: return fmt::format(R"({{ kind: "optional", of: {} }})", of(type.element()));
      case Kind::List: return fmt::format(R"({{ kind: "list", of: {} }})", of(type.element()));
      case Kind::Map: return fmt::format(R"({{ kind: "map", of: {} }})", of(type.element()));
      case Kind::Tuple: {
        std::vector<std::string> elements;
        for (const auto& element : type.fields) elements.push_back(of(element.type()));
        return fmt::format(R"({{ kind: "tuple", of: [{}] }})", join(elements, ", "));
      }
      case Kind::Record:
      case Kind::Enum:
      case Kind::Union: return named(type);
    }
    std::unreachable();
  }

  std::string table() const {
    std::string text =
        "/** The types of the settings' documents, which `native/settings.ts` checks a stored text against. */\n"
        "export const settingShapes: { readonly [name: string]: Shape } = {\n";
    for (const auto& [name, shape] : written_) text += fmt::format("  {}: {},\n", name, shape);
    return text + "};\n\n";
  }

 private:
  static std::string integer(const json::Type& type) {
    std::string bounds;
    if (type.min >= -safe_integer) bounds += fmt::format(", least: {}", type.min);
    if (type.max <= static_cast<u64>(safe_integer)) bounds += fmt::format(", most: {}", type.max);
    return fmt::format(R"({{ kind: "integer"{} }})", bounds);
  }

  std::string named(const json::Type& type) {
    const std::string name(type.name);
    if (!written_.contains(name)) {
      written_[name] = "";  // A record may hold a list of itself.
      written_[name] = body(type);
    }
    return fmt::format(R"({{ kind: "ref", name: {} }})", js_string(name));
  }

  std::string body(const json::Type& type) {
    if (type.kind == Kind::Enum) {
      std::vector<std::string> names;
      for (const auto name : type.wire_names) names.push_back(js_string(name));
      return fmt::format(R"({{ kind: "enum", names: [{}] }})", join(names, ", "));
    }
    if (type.kind == Kind::Union) {
      std::vector<std::string> alternatives;
      for (const auto& alternative : type.fields) {
        alternatives.push_back(
            fmt::format("{{ tag: {}, shape: {} }}", js_string(alternative.key), of(alternative.type())));
      }
      return fmt::format(R"({{ kind: "union", tagKey: {}, contentKey: {}, alternatives: [{}] }})",
                         js_string(type.tag_key), js_string(type.content_key), join(alternatives, ", "));
    }
    std::vector<std::string> fields;
    for (const auto& field : type.fields) {
      const bool left_off = field.has(json::Defaulted) ||
                            (field.has(json::OptionalTail) && field.type().kind == Kind::Optional);
      const bool lenient = field.has(json::Lenient) && field.type().kind == Kind::Optional;
      fields.push_back(fmt::format("{{ key: {}{}, shape: {}{}{}{}{} }}", js_string(field.key),
                                   field.alias.empty() ? "" : ", alias: " + js_string(field.alias),
                                   of(field.type()), field.may_be_missing() ? ", mayBeMissing: true" : "",
                                   left_off ? ", mayBeLeftOff: true" : "", lenient ? ", lenient: true" : "",
                                   field.has(json::LenientEntries) ? ", lenientEntries: true" : ""));
    }
    return fmt::format(R"({{ kind: "record", name: {}, strict: {}, fields: [{}] }})", js_string(type.name),
                       (type.flags & json::Strict) ? "true" : "false", join(fields, ", "));
  }

  std::map<std::string, std::string> written_;
};

std::string bound(std::string_view name, i64 value) {
  return value >= -safe_integer && value <= safe_integer ? fmt::format(", {}: {}", name, value) : "";
}

/// The members that follow `key` and `form`. A value's own type is named through `SettingTypes`.
std::string reading(const config::SettingInfo& setting, std::string_view name, Shapes& shapes) {
  using config::Form;
  const auto own_type = fmt::format(R"(SettingTypes["{}"])", name);
  switch (setting.form) {
    case Form::Text: return fmt::format(", trimmed: {}", setting.trimmed);
    case Form::Switch:
      return fmt::format(", fallback: {}, offOnlyForFalse: {}", setting.on_when_unset,
                         setting.off_only_for_false);
    case Form::Integer:
      return fmt::format(
          ", trimmed: {}{}{}, fallback: {}", setting.trimmed, bound("least", setting.least),
          bound("most", setting.most),
          setting.number_when_unset ? std::to_string(*setting.number_when_unset) : "undefined");
    case Form::Choice: {
      std::vector<std::string> words;
      for (const auto word : setting.type().wire_names) words.push_back(js_string(word));
      return fmt::format(", choices: [{}], fallback: {} as {}", join(words, ", "),
                         js_string(setting.word_when_unset), own_type);
    }
    case Form::Document:
      return fmt::format(", shape: {}, fallback: {} as {}, unreadable: {}{}", shapes.of(setting.type()),
                         setting.fallback_json(), own_type, js_string(json::wire_name(setting.unreadable)),
                         setting.lenient_entries ? ", lenientEntries: true" : "");
    case Form::Json: return "";
  }
  std::unreachable();
}

bool has_own_type(const config::SettingInfo& setting) {
  return setting.form == config::Form::Choice || setting.form == config::Form::Document;
}

constexpr std::string_view module_preamble =
    R"(// Generated by the build target `bindings` from `config/venue_settings.h`. Do not edit.

import type { SettingTypes } from "./bindings.gen";
import type { SettingDeclaration, Shape } from "./settings";

)";

}  // namespace

SettingsModule settings_module(TypeScript& types) {
  Shapes shapes;
  std::string own_types =
      "/** The value of each venue setting that is a document or a choice. */\nexport interface SettingTypes {\n";
  std::string declarations;
  for (const auto& setting : settings::all()) {
    const auto name = camel_case(setting.name);
    if (has_own_type(setting)) own_types += fmt::format("  {}: {};\n", name, types.sent(setting.type()));
    declarations += doc_comment(setting.doc, "  ");
    declarations +=
        fmt::format("  {}: {{ key: {}, form: {}{}, audience: {}{} }},\n", name, js_string(setting.key),
                    js_string(json::wire_name(setting.form)), reading(setting, name, shapes),
                    js_string(json::wire_name(setting.audience)), setting.keyed ? ", keyed: true" : "");
  }
  std::string module(module_preamble);
  module += shapes.table();
  module +=
      "/**\n"
      " * Every venue setting, as `config/venue_settings.h` declares it: its key, how its text is read, what it\n"
      " * reads as when unset, and which devices receive it. `native/settings.ts` reads and writes them.\n"
      " */\n"
      "export const venueSettings = {\n" +
      declarations +
      "} as const satisfies { readonly [name: string]: SettingDeclaration };\n\n"
      "/** A key that some setting declares. */\n"
      "export type SettingKey = (typeof venueSettings)[keyof typeof venueSettings][\"key\"];\n";
  return {.types = own_types + "}\n\n", .module = std::move(module)};
}

}  // namespace tessaron::bindings
