#include "lan/master/kiosk_catalog.h"

#include "json/json.h"
#include "model/catalog_settings.h"
#include "queries/withheld_fields.h"

namespace tessaron::lan {
namespace {

/// What the catalog's declaration marks as no business of a device but a terminal. A document may not have
/// the catalog's shape throughout, so the keys go wherever they stand.
const std::vector<std::string>& withheld_keys() {
  static const auto keys =
      queries::marked_keys(json::type_of<OwnCatalog>(), json::Personal | json::Contact | json::Cost);
  return keys;
}

void remove_costs(json::Value& value) {
  if (auto* elements = value.array()) {
    for (auto& element : *elements) remove_costs(element);
  }
  if (auto* members = value.object()) {
    for (const auto& key : withheld_keys()) members->erase(key);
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
