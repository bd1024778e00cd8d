#pragma once

#include "db/connection.h"

/// The money questions of every sale: in which currency, and at what rate of VAT.
namespace tessaron::config {

/// Either half may be missing; the caller decides what that means.
struct VenueCurrency {
  std::optional<std::string> currency;  ///< In upper case.
  std::optional<i64> digits;            ///< 0 to 4.
};

Result<VenueCurrency> venue_currency(db::Connection& db);

/// True unless the legal entity says otherwise.
Result<bool> venue_vat_payer(db::Connection& db);

/// The VAT rate of a line in basis points: the rate that its item names, else the venue's default.
/// 0 at a venue that pays no VAT; none when there is no such rate.
Result<std::optional<i64>> venue_tax_rates(db::Connection& db, const std::optional<std::string>& rate_id,
                                           bool to_go);

}  // namespace tessaron::config
