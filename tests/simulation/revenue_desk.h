#pragma once

#include <map>
#include <optional>
#include <string>

#include "support/support.h"

namespace tessaron::test {

/// The revenue service as the tax-document drain meets it, held in memory and told apart by what it can
/// see: a save or an invoice's activation under a transaction id it has answered before gets that first
/// answer again, and a waybill is sent once, a second send being refused. It counts what would show at the
/// service as a document raised twice.
class RevenueDesk {
 public:
  struct Document {
    std::string ref;
    bool invoice = false;
    bool issued = false;
    std::string number;
  };

  /// Saves a draft under the transaction id, or answers the one already saved under it.
  const Document& save(const std::string& transaction_id, bool invoice) {
    auto [found, fresh] = by_transaction_.try_emplace(transaction_id);
    if (fresh) {
      found->second = {.ref = fmt::format("rs-{}", ++saved_), .invoice = invoice};
      by_ref_[found->second.ref] = transaction_id;
    }
    return found->second;
  }

  /// Issues a saved document: none when the service does not know the ref, or refuses a second send.
  std::optional<std::string> issue(const std::string& ref) {
    const auto owner = by_ref_.find(ref);
    if (owner == by_ref_.end()) return std::nullopt;
    auto& document = by_transaction_[owner->second];
    if (document.issued && !document.invoice) {
      ++refused_second_sends_;
      return std::nullopt;
    }
    document.issued = true;
    document.number = fmt::format("N{}", ref);
    return document.number;
  }

  const Document* read(const std::string& ref) const {
    const auto owner = by_ref_.find(ref);
    return owner == by_ref_.end() ? nullptr : &by_transaction_.at(owner->second);
  }

  const Document* of(const std::string& transaction_id) const {
    const auto found = by_transaction_.find(transaction_id);
    return found == by_transaction_.end() ? nullptr : &found->second;
  }

  i64 refused_second_sends() const { return refused_second_sends_; }

 private:
  std::map<std::string, Document> by_transaction_;
  std::map<std::string, std::string> by_ref_;
  i64 saved_ = 0;
  i64 refused_second_sends_ = 0;
};

}  // namespace tessaron::test
