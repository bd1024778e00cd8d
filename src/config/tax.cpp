#include "config/tax.h"

#include <algorithm>

#include "base/log.h"
#include "base/text.h"
#include "config/document.h"
#include "model/tax_settings.h"

namespace tessaron::config {

Result<VenueCurrency> venue_currency(db::Connection& db) {
  constexpr i64 most_digits = 4;
  const auto code = TRY(trimmed_setting(db, "venue.currency"));
  const auto digits = TRY(integer_setting(db, "venue.currencyDigits", 0, most_digits));
  return VenueCurrency{code.transform(to_upper), digits};
}

Result<bool> venue_vat_payer(db::Connection& db) {
  constexpr std::string_view key = "venue.legalEntity";
  if (!TRY(trimmed_setting(db, key))) return true;
  return TRY(document_setting<Legal>(db, key)).vat_payer.value_or(true);
}

Result<std::optional<i64>> venue_tax_rates(db::Connection& db, const std::optional<std::string>& rate_id,
                                           bool to_go) {
  if (!TRY(venue_vat_payer(db))) return 0;
  const auto rates = TRY(shared_document<std::vector<TaxRate>>(db, "tax.rates"));
  if (!rates) return std::nullopt;
  const auto id = rate_id ? rate_id : TRY(venue_config_value(db, "tax.defaultRateId"));
  if (!id) return std::nullopt;

  const auto rate = std::ranges::find(*rates, *id, &TaxRate::id);
  if (rate == rates->end()) {
    log::error("catalog item asks for tax rate {}, which the venue does not define", *id);
    return std::nullopt;
  }
  return to_go ? rate->to_go_bp.value_or(rate->bp) : rate->bp;
}

}  // namespace tessaron::config
