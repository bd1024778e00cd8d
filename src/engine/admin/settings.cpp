/*
 * Checks and writes the venue's settings. The two write functions first test what needs no
 * database, which is who may write a key and whether a document reads as its type, and then open a
 * change that calls store_settings. That one tests what depends on stored values, the text lengths
 * and the module switches, and writes afterwards. Editors with a change of their own call it
 * directly and so skip the first two tests.
 */
#include "engine/admin/settings.h"

#include <algorithm>
#include <ranges>

#include "base/text.h"
#include "config/reference_tables.h"
#include "config/venue_settings.h"
#include "json/json.h"
#include "model/reference.h"

namespace tessaron::engine {
namespace {

using config::KeyClass;
using config::SettingEntries;

// On whose behalf a write comes. It decides only about the ManagerOnly keys, as Sealed ones are
// refused to both.
enum class Writer { System, Manager };

// One refused key refuses the whole write, because this runs before the change begins.
Result<> check_keys(const SettingEntries& entries, Writer writer) {
  for (const auto& key : std::views::keys(entries)) {
    const auto key_class = config::config_key_class(key);
    if (key_class == KeyClass::Sealed) {
      return forbidden("{} is written through the roles editor, never as a config value", key);
    }
    if (key_class == KeyClass::ManagerOnly && writer != Writer::Manager) {
      return forbidden("{} is changed by a signed-in manager, not by a pull or a script", key);
    }
  }
  return {};
}

/// "list of PaymentMethodDef", as a refusal names what a document has to be.
std::string shape_name(const json::Type& type) {
  using Kind = json::Type::Kind;
  switch (type.kind) {
    // An optional is named by what it holds, so an optional list of integers reads "list of
    // integer".
    case Kind::Optional: return shape_name(type.element());
    case Kind::List: return "list of " + shape_name(type.element());
    case Kind::Map: return "map of " + shape_name(type.element());
    case Kind::String: return "JSON string";
    case Kind::Boolean: return "boolean";
    case Kind::Integer: return "integer";
    case Kind::Real: return "number";
    default: return type.name.empty() ? "JSON value" : std::string(type.name);
  }
}

/// A document has to read as its declared type, or it would count as unset wherever it is read. A blank
/// text is how a setting is cleared.
Result<> check_documents(const SettingEntries& entries) {
  for (const auto& [key, text] : entries) {
    const auto* setting = settings::find(key);
    // A key without a declared setting passes unchecked, as does one whose setting does not ask
    // for the check.
    if (!setting || !setting->checked_on_write || is_blank(text)) continue;
    if (const auto problem = setting->reading_problem(text)) {
      return invariant("{} is not a {}: {}", key, shape_name(setting->type()), *problem);
    }
  }
  return {};
}

// What the switch will read once the entries are stored. They are written in order, so the last
// one for a key wins, and the search runs from the back. Without an entry the stored value counts.
Result<bool> module_switch_after_write(db::Connection& db, const SettingEntries& entries,
                                       const config::Switch& module) {
  for (const auto& [written_key, value] : std::views::reverse(entries)) {
    if (written_key == module.key) return module.reads(value);
  }
  return config::read(db, module);
}

/// A write that touches neither switch is never blamed for the state that it finds.
Result<bool> leaves_without_inventory(db::Connection& db, const SettingEntries& entries,
                                      const config::Switch& module) {
  const auto is_involved = [&](const std::string& key) {
    return key == module.key || key == settings::inventory_enabled.key;
  };
  if (std::ranges::none_of(std::views::keys(entries), is_involved)) return false;
  // Both switches are judged as they will stand afterwards. With Costing stored as on, a write
  // that turns Inventory off answers true, but one that turns both off answers false.
  if (!TRY(module_switch_after_write(db, entries, module))) return false;
  return !TRY(module_switch_after_write(db, entries, settings::inventory_enabled));
}

// Serves only to word the refusal: was Inventory turned off, or Costing turned on without it?
bool turns_inventory_off(const SettingEntries& entries) {
  return std::ranges::any_of(entries, [](const auto& entry) {
    return entry.first == settings::inventory_enabled.key && !settings::inventory_enabled.reads(entry.second);
  });
}

// Counts the whole value, or just the named member of a JSON document. A document that does not
// parse, or a member that is not text, counts as 0 and so passes the limit.
std::size_t chars_of(const config::LengthLimit& limit, const std::string& value) {
  if (limit.member.empty()) return char_count(value);
  const auto document = json::parse(value).value_or(nullptr);
  const auto* text = document[limit.member].string();
  return text ? char_count(*text) : 0;
}

/// A value that is stored already passes as it is, so that a venue named before the limit can still pull.
Result<> check_text_lengths(db::Connection& db, const SettingEntries& entries) {
  for (const auto& [key, value] : entries) {
    const auto* setting = settings::find(key);
    // A limit of 0 characters means that there is none.
    if (!setting || setting->limit.max_chars == 0) continue;
    const auto& limit = setting->limit;
    if (chars_of(limit, value) <= limit.max_chars) continue;
    // The stored value is read only for a text that is too long, which spares the others a query.
    if (TRY(config::venue_config_value(db, key)) == value) continue;
    return invariant("{} is at most {} characters", limit.what, limit.max_chars);
  }
  return {};
}

// Costing is tested first, so a write that would leave both modules without Inventory is refused
// in Costing's name.
Result<> check_module_switches(db::Connection& db, const SettingEntries& entries) {
  if (TRY(leaves_without_inventory(db, entries, settings::costing_enabled))) {
    return invariant(turns_inventory_off(entries)
                         ? "Costing is on and prices what Inventory counts — turn Costing off first"
                         : "Turn Inventory on first — Costing prices what Inventory counts");
  }
  if (TRY(leaves_without_inventory(db, entries, settings::purchasing_enabled))) {
    return invariant("Purchasing requires Inventory — turn Purchasing off first");
  }
  return {};
}

}  // namespace

Result<Events> write_venue_config_as_system(Engine& engine, const SettingEntries& entries) {
  TRY(check_keys(entries, Writer::System));
  TRY(check_documents(entries));
  return engine.change(system_actor, [&](db::Connection& db) { return store_settings(db, entries); });
}

Result<Events> write_venue_config_as_staff(Engine& engine, std::string_view staff_id,
                                           const SettingEntries& entries) {
  TRY(check_keys(entries, Writer::Manager));
  TRY(check_documents(entries));
  return engine.change(staff_id, [&](db::Connection& db) { return store_settings(db, entries); });
}

// Both checks come before the first write, as they compare the entries with what is still stored.
Result<Drafts> store_settings(db::Connection& db, const SettingEntries& entries) {
  TRY(check_text_lengths(db, entries));
  TRY(check_module_switches(db, entries));

  ConfigUpdatedPayload updated;
  for (const auto& [key, value] : entries) {
    // Only a key whose value differed is named. Five entries of which two differ give one event
    // with two keys.
    if (TRY(db.upsert_if_changed(config::reference_table::venue_config, {.key = key, .value = value})))
      updated.keys.push_back(key);
  }
  // Without a changed key there is no draft, so callers can tell from the empty result that
  // nothing happened.
  if (updated.keys.empty()) return Drafts{};
  return drafts(no_order, updated);
}

}  // namespace tessaron::engine
