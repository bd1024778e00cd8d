// The wire contract, written from the same declarations as the bindings.

#include "contract.h"

#include <map>
#include <set>

#include "app/command.h"
#include "base/text.h"
#include "config/venue_settings.h"
#include "engine/core/engine.h"
#include "engine/core/handler.h"
#include "json/json.h"
#include "model/camera_frames.h"
#include "model/display.h"
#include "model/envelope.h"
#include "model/pairing.h"
#include "model/reference_data.h"
#include "model/stream.h"
#include "projection/projector.h"

namespace tessaron::bindings {
namespace {

using Kind = json::Type::Kind;

bool is_named(const json::Type& type) {
  return type.kind == Kind::Record || type.kind == Kind::Enum || type.kind == Kind::Union;
}

/// Names each record once. Records of different namespaces may share a name, as in the bindings.
class Records {
 public:
  /// Walks everything `type` holds. What crosses between devices is marked so, even when it was met before
  /// as what stays on one.
  void reach(const json::Type& type, bool travels) {
    if (is_named(type)) {
      const bool is_new = !names_.contains(&type);
      const bool newly_travels = travels && travelling_.insert(&type).second;
      if (!is_new && !newly_travels) return;
      if (is_new) name(type);
    }
    if (type.element) reach(type.element(), travels);
    for (const auto& field : type.fields) reach(field.type(), travels);
  }

  std::string expression(const json::Type& type) const {
    switch (type.kind) {
      case Kind::Unit: return "null";
      case Kind::Boolean: return "boolean";
      case Kind::Integer: return std::string(type.name);
      case Kind::Real: return "f64";
      case Kind::String: return "string";
      case Kind::Any: return "any";
      case Kind::Optional: return expression(type.element()) + "?";
      case Kind::List: return expression(type.element()) + "[]";
      case Kind::Map: return "{" + expression(type.element()) + "}";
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

  json::Object described() const {
    json::Object records;
    for (const auto& [type, name] : names_) {
      if (type->kind != Kind::Record) continue;
      json::Array keys, optional, omitted;
      for (const auto& field : type->fields) {
        keys.emplace_back(field.key);
        if (field.may_be_missing()) optional.emplace_back(field.key);
        if (field.may_be_omitted()) omitted.emplace_back(field.key);
      }
      records[name] = json::Object{{"keys", std::move(keys)},
                                   {"optional", std::move(optional)},
                                   {"omitted", std::move(omitted)},
                                   {"refusesUnknown", (type->flags & json::Strict) != 0},
                                   {"travels", travelling_.contains(type)}};
    }
    return records;
  }

 private:
  void name(const json::Type& type) {
    std::string name(type.name);
    while (taken_.contains(name)) name += '_';
    taken_.insert(name);
    names_[&type] = name;
  }

  std::map<const json::Type*, std::string> names_;
  std::set<std::string> taken_;
  std::set<const json::Type*> travelling_;
};

/// What one device sends another: the envelopes, the stream's and the pairing's messages, the snapshot's
/// reference rows and the relays.
void reach_the_wire(Records& records) {
  for (const json::Type* type : {
           &json::type_of<Command>(),
           &json::type_of<Event>(),
           &json::type_of<Rejection>(),
           &json::type_of<engine::Events>(),
           &json::type_of<ClientHello>(),
           &json::type_of<MasterHello>(),
           &json::type_of<MasterFrame>(),
           &json::type_of<Heartbeat>(),
           &json::type_of<EventsQuery>(),
           &json::type_of<EventsPage>(),
           &json::type_of<PairRequest>(),
           &json::type_of<PairResponse>(),
           &json::type_of<ReferenceData>(),
           &json::type_of<DisplayFocusBody>(),
           &json::type_of<DisplayScrollBody>(),
           &json::type_of<DisplayShowingBody>(),
           &json::type_of<DisplayShowingList>(),
           &json::type_of<PresenceBody>(),
           &json::type_of<CameraFrame>(),
           &json::type_of<CameraStreamReadiness>(),
       })
    records.reach(*type, true);
}

json::Object payloads(Records& records, const auto& table) {
  json::Object payloads;
  for (const auto& row : table) {
    if (row.payload) records.reach(row.payload(), true);
    payloads[std::string(row.type)] = row.payload ? records.expression(row.payload()) : "any";
  }
  return payloads;
}

json::Object settings(Records& records) {
  json::Object settings;
  for (const auto& setting : settings::all()) {
    auto kind = std::string(json::wire_name(setting.form));
    if (setting.type) {
      records.reach(setting.type(), true);
      kind += " " + records.expression(setting.type());
    }
    settings[std::string(setting.key) + (setting.keyed ? ".*" : "")] = kind;
  }
  return settings;
}

/// Indented as usual, but with a list of plain values on one line, so that a record's keys read as a row.
void append_readable(std::string& text, const json::Value& value, std::size_t depth) {
  if (const auto* object = value.object(); object && !object->empty()) {
    const std::string inner((depth + 1) * 2, ' ');
    text += "{\n";
    for (bool first = true; const auto& [key, member] : *object) {
      text += std::exchange(first, false) ? inner : ",\n" + inner;
      json::append_quoted(text, key);
      text += ": ";
      append_readable(text, member, depth + 1);
    }
    text += "\n" + std::string(depth * 2, ' ') + "}";
    return;
  }
  text += json::to_text(value);
}

}  // namespace

std::string contract_document() {
  Records records;
  reach_the_wire(records);
  json::Object contract{{"commands", payloads(records, engine::all_routes())},
                        {"events", payloads(records, projection::all_projectors())},
                        {"settings", settings(records)}};
  // The front end's commands stay on one device, whose build is its own: their records are listed as such.
  for (const auto& [name, command] : app::command_catalogue()) {
    for (const auto& parameter : command.parameters) records.reach(parameter.type(), false);
    if (command.result) records.reach(command.result(), false);
    if (command.failure) records.reach(command.failure(), false);
  }
  contract["records"] = records.described();
  std::string text;
  append_readable(text, json::Value(std::move(contract)), 0);
  return text + "\n";
}

}  // namespace tessaron::bindings
