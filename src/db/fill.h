#pragma once

#include <vector>

#include "json/record.h"

namespace tessaron::db {

/// Which fields of one record take the value of the field of the same name in another, worked out once for
/// each pair of records. A field pairs when both hold the same kind of number, truth, text, enumeration or
/// JSON, or a list of one; the target's may be optional where the source's is not, a whole number may go
/// into a wider one, and an enumeration into text as its wire name. Records, maps and unions are left for the
/// caller to name, as is a field of the same name whose value does not fit.
class FieldMap {
 public:
  FieldMap(const json::Type& target, const json::Type& source);

  void copy(void* target, const void* source) const;

  /// The names of the fields that it copies, in the target's order.
  std::vector<std::string_view> names() const;

 private:
  struct Pair {
    const json::Field* target;
    const json::Field* source;
    /// For the types that most rows hold, a plain assignment, so that a fill costs what writing it out would.
    void (*assign)(void* target, const void* source);
  };

  std::vector<Pair> pairs_;
};

/// A record, often a row, that takes each field that `source` has by the same name, as `FieldMap` pairs them;
/// the caller sets the others, and any that should differ, after:
///
///     auto view = db::fill<TenderView>(tender);
///     view.id = tender.tender_id;
///     view.created_at = event.created_at;
///
/// A field of the same name that the caller sets anew is copied first and then overwritten, so a target whose
/// fields share names with the source's but mean something else (a running total, say) is no case for it.
template <json::Record Target, json::Record Source>
Target fill(const Source& source) {
  static const FieldMap map(json::type_of<Target>(), json::type_of<Source>());
  Target target{};
  map.copy(&target, &source);
  return target;
}

}  // namespace tessaron::db
