/*
 * Saves a supplier as one whole document, guarded by a revision number. The handler compares the
 * revision the sender expects with the stored one, tidies the texts in place and returns the same
 * document with its revision raised by one.
 */
#include <set>

#include "base/text.h"
#include "engine/stock/purchasing_guards.h"
#include "queries/purchasing.h"

namespace tessaron::engine {
namespace {

constexpr std::size_t max_identifiers = 20;

Result<> normalise_identifiers(std::vector<SupplierIdentifier>& identifiers) {
  if (identifiers.size() > max_identifiers) return invariant("too many supplier identifiers");
  // Holds the tidied values, so " fr" and "FR" with the same type and value are duplicates. Type
  // and value keep their case and differ by it.
  std::set<std::array<std::string, 3>> seen;
  for (auto& [country, kind, value] : identifiers) {
    country = ascii_upper(trim(country));
    kind = trim(kind);
    value = trim(value);
    const bool complete = is_letter_code(country, 2) && !kind.empty() && !value.empty();
    if (!complete || !seen.insert({country, kind, value}).second) {
      return invariant("supplier identifiers need a country, type and value, without duplicates");
    }
  }
  return {};
}

/// Creates, edits, archives and restores alike: the whole document is sent each time.
Result<Drafts> save_supplier(const Context& context, const Command& command) {
  TRY(require_local_purchaser(context));
  auto [expected_revision, supplier] = TRY(decode<SupplierSave>(command));
  TRY(require_purchasing_id(supplier.id));
  const auto stored = TRY(queries::read_supplier(context.db, supplier.id));
  // A supplier that is not stored yet stands at revision 0, so its first save expects 0 and is
  // written as 1.
  TRY(check_expected_revision(expected_revision, stored ? stored->revision : 0));

  for (auto* text : {&supplier.name, &supplier.email, &supplier.phone, &supplier.address})
    *text = trim(*text);
  if (supplier.name.empty()) return invariant("a supplier needs a name");
  TRY(normalise_identifiers(supplier.identifiers));
  supplier.revision = expected_revision + 1;
  return drafts(no_order, supplier);
}

}  // namespace

Routes supplier_routes() {
  return {route<SupplierSave>(save_supplier)};
}

}  // namespace tessaron::engine
