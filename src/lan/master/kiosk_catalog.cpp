#include "lan/master/kiosk_catalog.h"

#include "json/json.h"

namespace tessaron::lan {
namespace {

void remove_costs(json::Value& value) {
  if (auto* elements = value.array()) {
    for (auto& element : *elements) remove_costs(element);
  }
  if (auto* members = value.object()) {
    members->erase("costMinor");
    for (auto& [key, member] : *members) remove_costs(member);
  }
}

}  // namespace

std::string kiosk_catalog_document(std::string_view document) {
  auto catalog = json::parse(document);
  if (!catalog) return "{}";
  remove_costs(*catalog);
  return catalog->dump();
}

}  // namespace tessaron::lan
