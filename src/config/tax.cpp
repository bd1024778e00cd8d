/*
 * Answers currency and VAT questions from the stored settings at each call.
 */
#include "config/tax.h"

#include <algorithm>

#include "base/log.h"
#include "base/text.h"
#include "config/venue_settings.h"

namespace tessaron::config {

Result<VenueCurrency> venue_currency(db::Connection& db) {
  const auto code = non_blank(TRY(read(db, settings::venue_currency)));
  const auto digits = TRY(read(db, settings::venue_currency_digits));
  return VenueCurrency{code.transform(to_upper), digits};
}

Result<bool> venue_vat_payer(db::Connection& db) {
  // A blank or unset document counts as a payer before it is decoded.
  if (!non_blank(TRY(stored_text(db, settings::venue_legal_entity)))) return true;
  return TRY(read(db, settings::venue_legal_entity)).vat_payer.value_or(true);
}

Result<std::optional<i64>> venue_tax_rates(db::Connection& db, const std::optional<std::string>& rate_id,
                                           bool to_go) {
  // Zero is a definite answer and comes before the item's rate is looked up.
  if (!TRY(venue_vat_payer(db))) return 0;
  const auto rates = TRY(read_shared(db, settings::tax_rates));
  if (!rates) return std::nullopt;
  const auto id = rate_id ? rate_id : TRY(read(db, settings::tax_default_rate_id));
  if (!id) return std::nullopt;

  const auto rate = std::ranges::find(*rates, *id, &TaxRate::id);
  // An unknown named rate does not fall back to the default.
  if (rate == rates->end()) {
    log::error("catalog item asks for tax rate {}, which the venue does not define", *id);
    return std::nullopt;
  }
  // With bp 2000 and to_go_bp 1000, a to-go line pays 1000; without the latter, 2000.
  return to_go ? rate->to_go_bp.value_or(rate->bp) : rate->bp;
}

}  // namespace tessaron::config
