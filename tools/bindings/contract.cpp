// The wire contract, written from the same declarations as the bindings.

#include "contract.h"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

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

/// A part of the document, written in the order given: an object's members keep their order, where a
/// `json::Object` would sort them.
struct Node;
struct Member;
using Members = std::vector<Member>;

struct Node {
  json::Value value;
  Members members;
  bool ordered = false;

  template <class T>
  requires std::constructible_from<json::Value, T> Node(T&& value) : value(std::forward<T>(value)) {}
  Node(Members members) : members(std::move(members)), ordered(true) {}
};

struct Member {
  std::string key;
  Node node;
};

/// Where a device first meets something, and what it holds there: a domain command, an event, a setting, a
/// message of the stream, the pairing or the relays, or a front-end command of one device.
struct Root {
  std::string place;
  const json::Type* type;
  bool travels;
};

/// Names each record, enumeration and union once, after the place where it is first met. The places are
/// walked in their own order, never in the order that the tables were filled, so a name does not depend on
/// how the program was linked.
class Types {
 public:
  void reach(const json::Type& type, const std::string& place, bool travels) {
    if (is_named(type)) {
      const auto [met, is_new] = met_.try_emplace(&type, Met{.place = place, .travels = travels});
      if (is_new) {
        order_.push_back(&type);
      } else if (travels && !met->second.travels) {
        met->second.travels = true;  // What crosses between devices is marked so, even when met before.
      } else {
        return;
      }
    }
    switch (type.kind) {
      case Kind::Optional:
      case Kind::List:
      case Kind::Map: reach(type.element(), place, travels); break;
      case Kind::Tuple:
        for (std::size_t index = 0; index < type.fields.size(); ++index)
          reach(type.fields[index].type(), place + "/" + std::to_string(index), travels);
        break;
      case Kind::Record:
        for (const auto& field : type.fields) reach(field.type(), place + "/" + field.key, travels);
        if (type.read_shape) reach(type.read_shape(), place + "/(read as)", travels);
        break;
      case Kind::Union:
        for (std::size_t index = 0; index < type.fields.size(); ++index) {
          const auto& alternative = type.fields[index];
          reach(alternative.type(),
                place + "/" + (alternative.key.empty() ? std::to_string(index) : alternative.key), travels);
        }
        break;
      default: break;
    }
  }

  /// Gives each its C++ name, or where two share one, that name with the place of its first meeting.
  void name_all() {
    std::map<std::string_view, int> uses;
    for (const auto* type : order_) ++uses[type->name];
    for (const auto* type : order_) {
      std::string name(type->name);
      if (uses[type->name] > 1) name += "@" + met_.at(type).place;
      names_[type] = std::move(name);
    }
  }

  std::string expression(const json::Type& type) const {
    switch (type.kind) {
      case Kind::Unit: return "null";
      case Kind::Boolean: return "boolean";
      case Kind::Integer: return "integer";
      case Kind::Real: return "number";
      case Kind::String: return "text";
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

  /// Each table by name: "records", "enumerations" and "unions".
  Members described() const {
    std::map<std::string, const json::Type*> by_name;
    for (const auto& [type, name] : names_) by_name[name] = type;
    Members records, enumerations, unions;
    for (const auto& [name, type] : by_name) {
      const bool travels = met_.at(type).travels;
      switch (type->kind) {
        case Kind::Record: records.push_back({name, record(*type, travels)}); break;
        case Kind::Enum: enumerations.push_back({name, enumeration(*type, travels)}); break;
        case Kind::Union: unions.push_back({name, alternatives(*type, travels)}); break;
        default: break;
      }
    }
    return {{"records", std::move(records)},
            {"enumerations", std::move(enumerations)},
            {"unions", std::move(unions)}};
  }

 private:
  struct Met {
    std::string place;
    bool travels = false;
  };

  Node record(const json::Type& type, bool travels) const {
    Members keys;
    json::Array optional, omitted, lenient;
    for (const auto& field : type.fields) {
      // A reader in JavaScript would put a key such as "2" before all others.
      if (!field.key.empty() && std::ranges::all_of(field.key, [](char c) { return c >= '0' && c <= '9'; }))
        throw std::logic_error(fmt::format("{} has the key {}, which the contract cannot keep in its place",
                                           type.name, field.key));
      keys.push_back({field.key, expression(field.type())});
      if (field.may_be_missing()) optional.emplace_back(field.key);
      if (field.may_be_omitted()) omitted.emplace_back(field.key);
      if (field.has(json::Lenient) && field.type().kind == Kind::Optional) lenient.emplace_back(field.key);
    }
    Members described{
        {"keys", std::move(keys)}, {"optional", std::move(optional)}, {"omitted", std::move(omitted)}};
    if (!lenient.empty()) described.push_back({"lenient", std::move(lenient)});
    if (type.read_shape) described.push_back({"readAs", names_.at(&type.read_shape())});
    described.push_back({"refusesUnknown", (type.flags & json::Strict) != 0});
    described.push_back({"travels", travels});
    return described;
  }

  static Node enumeration(const json::Type& type, bool travels) {
    json::Array words;
    for (const auto word : type.wire_names) words.emplace_back(word);
    return Members{{"words", std::move(words)}, {"travels", travels}};
  }

  Node alternatives(const json::Type& type, bool travels) const {
    Members described;
    if (type.tag_key.empty()) {
      json::Array alternatives;
      for (const auto& alternative : type.fields) alternatives.emplace_back(expression(alternative.type()));
      described.push_back({"alternatives", std::move(alternatives)});
    } else {
      described.push_back({"tag", type.tag_key});
      if (!type.content_key.empty()) described.push_back({"content", type.content_key});
      Members alternatives;
      for (const auto& alternative : type.fields)
        alternatives.push_back({alternative.key, expression(alternative.type())});
      described.push_back({"alternatives", std::move(alternatives)});
    }
    described.push_back({"travels", travels});
    return described;
  }

  std::map<const json::Type*, Met> met_;
  std::vector<const json::Type*> order_;  ///< As first met.
  std::map<const json::Type*, std::string> names_;
};

/// What one device sends another besides the commands and events: the envelopes, the stream's and the
/// pairing's messages, the snapshot's reference rows and the relays. The contract knows each by these names,
/// whatever its record is called in C++.
std::map<std::string, const json::Type*> messages() {
  return {
      {"envelope.command", &json::type_of<Command>()},
      {"envelope.event", &json::type_of<Event>()},
      {"envelope.rejection", &json::type_of<Rejection>()},
      {"envelope.events", &json::type_of<engine::Events>()},
      {"stream.client_hello", &json::type_of<ClientHello>()},
      {"stream.master_hello", &json::type_of<MasterHello>()},
      {"stream.master_frame", &json::type_of<MasterFrame>()},
      {"stream.heartbeat", &json::type_of<Heartbeat>()},
      {"log.query", &json::type_of<EventsQuery>()},
      {"log.page", &json::type_of<EventsPage>()},
      {"pairing.request", &json::type_of<PairRequest>()},
      {"pairing.response", &json::type_of<PairResponse>()},
      {"snapshot.reference_data", &json::type_of<ReferenceData>()},
      {"relay.display_focus", &json::type_of<DisplayFocusBody>()},
      {"relay.display_scroll", &json::type_of<DisplayScrollBody>()},
      {"relay.display_showing", &json::type_of<DisplayShowingBody>()},
      {"relay.display_showing_list", &json::type_of<DisplayShowingList>()},
      {"relay.presence", &json::type_of<PresenceBody>()},
      {"camera.frame", &json::type_of<CameraFrame>()},
      {"camera.stream_readiness", &json::type_of<CameraStreamReadiness>()},
  };
}

/// Each row's type with its payload, or null for a row that takes any.
std::map<std::string, const json::Type*> payloads(const auto& table) {
  std::map<std::string, const json::Type*> payloads;
  for (const auto& row : table) payloads[std::string(row.type)] = row.payload ? &row.payload() : nullptr;
  return payloads;
}

/// Indented as usual, but with a list of plain values on one line, so that a record's lists read as rows.
void append_readable(std::string& text, const Node& node, std::size_t depth) {
  const std::string inner((depth + 1) * 2, ' ');
  const auto open = [&](bool first) { text += first ? "{\n" + inner : ",\n" + inner; };
  const auto close = [&] { text += "\n" + std::string(depth * 2, ' ') + "}"; };
  if (node.ordered) {
    if (node.members.empty()) {
      text += "{}";
      return;
    }
    for (bool first = true; const auto& [key, member] : node.members) {
      open(std::exchange(first, false));
      json::append_quoted(text, key);
      text += ": ";
      append_readable(text, member, depth + 1);
    }
    close();
    return;
  }
  if (const auto* object = node.value.object(); object && !object->empty()) {
    for (bool first = true; const auto& [key, member] : *object) {
      open(std::exchange(first, false));
      json::append_quoted(text, key);
      text += ": ";
      append_readable(text, Node(member), depth + 1);
    }
    close();
    return;
  }
  text += json::to_text(node.value);
}

}  // namespace

std::string contract_document() {
  const auto commands = payloads(engine::all_routes());
  const auto events = payloads(projection::all_projectors());
  const auto wire = messages();

  // Walked in this order, each table by its names, so that every record is named after the same place in
  // every build.
  std::vector<Root> roots;
  for (const auto& [name, type] : wire) roots.push_back({"message:" + name, type, true});
  for (const auto& [type, payload] : commands) roots.push_back({"command:" + type, payload, true});
  for (const auto& [type, payload] : events) roots.push_back({"event:" + type, payload, true});
  std::map<std::string, const config::SettingInfo*> by_key;
  for (const auto& setting : settings::all())
    by_key[std::string(setting.key) + (setting.keyed ? ".*" : "")] = &setting;
  for (const auto& [key, setting] : by_key) {
    if (setting->type) roots.push_back({"setting:" + key, &setting->type(), true});
  }
  // The front end's commands stay on one device, whose build is its own: their records are listed as such.
  for (const auto& [name, command] : app::command_catalogue()) {
    const std::string place = "call:" + std::string(name);
    for (const auto& parameter : command.parameters)
      roots.push_back({place + "/" + parameter.key, &parameter.type(), false});
    if (command.result) roots.push_back({place + "/(result)", &command.result(), false});
    if (command.failure) roots.push_back({place + "/(failure)", &command.failure(), false});
  }

  Types types;
  for (const auto& root : roots) {
    if (root.type) types.reach(*root.type, root.place, root.travels);
  }
  types.name_all();

  const auto table = [&](const std::map<std::string, const json::Type*>& rows) {
    Members described;
    for (const auto& [name, type] : rows) described.push_back({name, type ? types.expression(*type) : "any"});
    return described;
  };
  Members settings;
  for (const auto& [key, setting] : by_key) {
    auto kind = std::string(json::wire_name(setting->form));
    if (setting->type) kind += " " + types.expression(setting->type());
    settings.push_back({key, kind});
  }

  Members contract{{"messages", table(wire)},
                   {"commands", table(commands)},
                   {"events", table(events)},
                   {"settings", std::move(settings)}};
  for (auto& member : types.described()) contract.push_back(std::move(member));
  std::string text;
  append_readable(text, Node(std::move(contract)), 0);
  return text + "\n";
}

}  // namespace tessaron::bindings
